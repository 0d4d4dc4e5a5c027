import com.vellumarc.util.BridgeDriver;
import com.vellumarc.util.C;
import com.vellumarc.util.U;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Loads the core as the platform shell does and checks both directions of the bridge. Exits 0
// when every check holds; prints each failed check otherwise.
public final class BridgeCheck {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean holds, String what) {
        if (!holds) {
            failures.add(what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    public static void main(String[] args) {
        System.load(args[0]);
        final boolean fullShell = args[1].equals("full");
        final String accountUrl = args[2];
        final String token = "EAAB-t\u00f6k\u00e9n-\u2713-\ud83c\udfb0";

        BridgeDriver.setPlayer("42", "", false);
        String log = BridgeDriver.callEveryOperation();
        if (fullShell) {
            checkEquals(Arrays.asList("getUUID", "getAvatarPath", "initAppLovin", "showAppLovin", "initTapjoy",
                            "initSponsor", "loginFacebook", "buyItem:com.vellumarc.lanterna.coins.000002||42",
                            "updateMe"),
                    U.calls, "calls of the core");
            checkEquals(U.deviceId, BridgeDriver.cachedDeviceId(), "device id through getBytes");
            check(log.contains("jni:buyItem\njni:\u6b64\u51fd\u6570\u5b58\u5728\njni-java\u51fd\u6570\u6267\u884c\u5b8c\u6bd5"),
                    "log of a void call: " + log);
            check(!log.contains("\u4e0d\u5b58\u5728"), "no method missing: " + log);

            U.calls.clear();
            BridgeDriver.setPlayer("42", "http://example.test/\u00e9/update", true);
            log = BridgeDriver.callEveryOperation();
            check(log.contains("is Pay user"), "paying player sees no interstitial: " + log);
            check(!U.calls.contains("showAppLovin"), "no interstitial called: " + U.calls);
            check(U.calls.contains("updateUrl:http://example.test/\u00e9/update"), "update address: " + U.calls);
            check(!U.calls.contains("getUUID") && !U.calls.contains("getAvatarPath"), "texts cached: " + U.calls);

            U.calls.clear();
            log = BridgeDriver.callFromNewThread();
            checkEquals(Arrays.asList("initTapjoy"), U.calls, "call from a native thread");
            check(log.contains("jni:\u6b64\u51fd\u6570\u5b58\u5728"), "native thread found the method: " + log);
        } else {
            check(log.contains("jni:loginFacebook\njni:\u6b64\u51fd\u6570\u4e0d\u5b58\u5728"), "missing method logged: " + log);
            check(log.contains("jni:buyItem\njni:\u6b64\u51fd\u6570\u4e0d\u5b58\u5728"), "wrong signature is missing: " + log);
            check(log.contains("jni:initTapjoy\njni:\u6b64\u51fd\u6570\u5b58\u5728"), "present method called: " + log);
            checkEquals(Arrays.asList("initTapjoy"), U.calls, "calls of the core");
            checkEquals("", BridgeDriver.cachedDeviceId(), "missing getUUID gives an empty id");
        }

        C.fbsuccess(token);
        C.fbsuccess("");
        C.fbfailed();
        checkEquals("success:" + token + "\nsuccess:\nfailed\n", BridgeDriver.heardNotifications(), "Facebook results");
        checkEquals("42", C.uid(), "uid");
        final String google = C.u("com.vellumarc.lanterna.coins.000002:order-\u00e9", "sig");
        check(google.startsWith(accountUrl
                        + "pay/verifyGoogleTVPay?playerId=42&data=com.vellumarc.lanterna.coins.000002%3Aorder-%C3%A9&signature=sig&key="),
                "google address: " + google);
        final String amazon = C.u2("receipt", "user7");
        check(amazon.startsWith(accountUrl + "pay/verifyAmazonPay?playerId=42&data=receipt&userId=user7&key="),
                "amazon address: " + amazon);
        check(amazon.endsWith("&sandbox=true"), "amazon address ends in the sandbox flag: " + amazon);
        C.paymentsuccess("{\"newCredits\":120000,\"newGems\":5,\"newTickets\":2}");
        checkEquals(120000L, BridgeDriver.coins(), "credited balance");
        C.paymentsuccess("not json");
        checkEquals(120000L, BridgeDriver.coins(), "a credit that is not JSON changes nothing");
        C.uploadAvatar(1, "/sdcard/p\u00e9.png");
        C.p2();

        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAILED: " + failure);
            }
            System.exit(1);
        }
        System.out.println("bridge checks passed (" + args[1] + " shell)");
    }

    private BridgeCheck() {}
}
