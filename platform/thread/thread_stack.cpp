// The calling thread's stack extent from the thread library. The main thread's extent follows
// from the stack size limit, other threads' from the size they were created with.
#include "platform/thread_stack.h"

#include <pthread.h>

namespace platform {

namespace {

std::uintptr_t FindStackLowest()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* lowest = nullptr;
    size_t size = 0;
    size_t guard = 0;
    bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0 && size != 0;
    if (pthread_attr_getguardsize(&attributes, &guard) != 0)
        guard = 0;
    pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<std::uintptr_t>(lowest) + guard : 0;
}

} // namespace

std::uintptr_t ThreadStackLowest()
{
    thread_local const std::uintptr_t lowest = FindStackLowest();
    return lowest;
}

} // namespace platform
