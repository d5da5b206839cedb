/*
 * Reads the process's page counts from the kernel and converts the resident one to kilobytes.
 */
#include "ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace soaktest {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    // With 4096-byte pages the factor is 4, so 1000 resident pages give 4000.
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace soaktest
