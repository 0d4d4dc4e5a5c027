package com.vellumarc.util;

// Test hooks into the loaded core: set up the player, make the core call the shell, and read
// back what the entry points did.
public final class BridgeDriver {
    public static native void setPlayer(String playerId, String updateUrl, boolean payUser);
    // Every shell operation of the core once; returns the core's log lines of those calls.
    public static native String callEveryOperation();
    // One operation from a native thread the VM has never seen; returns its log lines.
    public static native String callFromNewThread();
    // The notifications the core posted, one a line: "success:<token>" or "failed".
    public static native String heardNotifications();
    public static native long coins();
    public static native String cachedDeviceId();

    private BridgeDriver() {}
}
