package com.vellumarc.util;

// The core's entry points, as the platform shell declares them.
public final class C {
    public static native void fbsuccess(String accessToken);
    public static native void fbfailed();
    public static native void paymentsuccess(String result);
    public static native String u(String data, String signature);
    public static native String u2(String data, String userId);
    public static native String uid();
    public static native void uploadAvatar(int result, String path);
    public static native void p2();

    private C() {}
}
