package bridgetest;

import java.util.ArrayList;
import java.util.List;
import org.tarvik.cpp.AppServices;
import org.tarvik.cpp.Services;

/** Platform services that write down every call, one line each, as "name arg arg...". */
public final class RecordingServices implements AppServices {
    private static final List<String> lines = new ArrayList<>();

    public static void install() {
        synchronized (lines) {
            lines.clear();
        }
        Services.install(new RecordingServices());
    }

    /** The lines recorded since install, joined by newlines. */
    public static String calls() {
        synchronized (lines) {
            return String.join("\n", lines);
        }
    }

    private static void note(Object... parts) {
        StringBuilder line = new StringBuilder();
        for (Object part : parts) line.append(line.length() == 0 ? "" : " ").append(part);
        synchronized (lines) {
            lines.add(line.toString());
        }
    }

    @Override public String tmpDirPath() { note("tmpDirPath"); return "/tmp/zorvel"; }
    @Override public String cachePath() { note("cachePath"); return "/cache/zorvel"; }
    @Override public void sendTweetWithImage(String text, String imagePath) {
        note("tweetWithImage", text, imagePath);
    }
    @Override public void sendTweet(String text) { note("tweet", text); }
    @Override public void navigateTo(String link) { note("navigateTo", link); }
    @Override public void navigateToReview() { note("review"); }
    @Override public void navigateToAppPage() { note("appPage"); }
    @Override public void scheduleLocalNotification(String title, String content, long fireAtSeconds) {
        note("schedule", title, content, fireAtSeconds);
    }
    @Override public void unscheduleLocalNotification() { note("unschedule"); }
    @Override public void registerPush() { note("push"); }
    @Override public void showIconAd(boolean visible) { note("iconVisible", visible); }
    @Override public void setIconAdY(int y) { note("iconY", y); }
    @Override public void setUseIconAd(int value, boolean use) { note("useIcon", value, use); }
    @Override public void showOfferWall() { note("offerWall"); }
    @Override public void startAnalytics() { note("analytics"); }
    @Override public void sendAppView(String screenName) { note("appView", screenName); }
    @Override public void sendEvent(String category, String action, String label, int value) {
        note("event", category, action, label, value);
    }
}
