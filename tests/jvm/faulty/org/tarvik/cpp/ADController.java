package org.tarvik.cpp;

import android.util.Log;

/** A build without the offer wall: no showOfferwall. */
public final class ADController {
    private ADController() {}

    public static void showIcon() {
        Log.d("faulty", "showIcon");
    }
}
