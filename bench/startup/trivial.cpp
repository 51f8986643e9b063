// Start-up benchmark, the zero point: a process that reports at once. Its time is what starting
// any process costs the benchmark (the launcher, the kernel, the dynamic loader), which the
// benchmark takes off both other programs' times so that their ratio compares their own start-ups.
#include "bench/startup/idle_report.h"

int main()
{
    startup_bench::ReportIdleOnce();
    return 0;
}
