#include "desktop/RunnerMain.h"

// SDL's Android backend calls this on its own thread once the activity's surface exists, with the
// arguments AppActivity gives (SDLActivity.getArguments); the game then runs as on the desktop, on SDL.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    return desktop::runFromCommandLine(argc, argv);
}
