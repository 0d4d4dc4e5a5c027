package com.vellumarc.util;

import java.util.ArrayList;
import java.util.List;

// A shell that lacks most methods, and has one with the wrong signature.
public final class U {
    public static final List<String> calls = new ArrayList<>();
    public static String deviceId = "";
    public static String avatarPath = "";

    public static void initTapjoy() { calls.add("initTapjoy"); }
    public static void buyItem(int item) { calls.add("buyItem(int)"); }

    private U() {}
}
