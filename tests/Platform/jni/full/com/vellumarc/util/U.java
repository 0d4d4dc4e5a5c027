package com.vellumarc.util;

import java.util.ArrayList;
import java.util.List;

// A shell with every method the core calls; it records each call with its argument.
public final class U {
    public static final List<String> calls = new ArrayList<>();
    public static String deviceId = "tv-\u00e9\u00df\u4e2d-\ud83d\ude00";
    public static String avatarPath = "NONE";

    public static String getUUID() { calls.add("getUUID"); return deviceId; }
    public static String getAvatarPath() { calls.add("getAvatarPath"); return avatarPath; }
    public static void initAppLovin() { calls.add("initAppLovin"); }
    public static void showAppLovin() { calls.add("showAppLovin"); }
    public static void initTapjoy() { calls.add("initTapjoy"); }
    public static void initSponsor() { calls.add("initSponsor"); }
    public static void loginFacebook() { calls.add("loginFacebook"); }
    public static void buyItem(String item) { calls.add("buyItem:" + item); }
    public static void updateUrl(String url) { calls.add("updateUrl:" + url); }
    public static void updateMe() { calls.add("updateMe"); }

    private U() {}
}
