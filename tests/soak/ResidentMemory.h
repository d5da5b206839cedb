#pragma once

namespace soaktest {

// This process's resident memory now, in kilobytes, as the kernel counts it (/proc/self/statm);
// 0 when it cannot be read.
long residentKilobytes();

}  // namespace soaktest
