#include "desktop/RunnerMain.h"

int main(int argc, char** argv) {
    return desktop::runFromCommandLine(argc, argv);
}
