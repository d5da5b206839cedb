#include <malloc.h>

#include "desktop/RunnerMain.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Loading a stage makes large short-lived blocks (decoded pictures, vertex lists). After the first
    // of them is freed, glibc raises its mmap threshold and takes the next ones from the heap, whose
    // pages stay with the process once freed; a fixed threshold (glibc's default) gives them back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return desktop::runFromCommandLine(argc, argv);
}
