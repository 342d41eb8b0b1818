#pragma once

#include <new>
#include <utility>

namespace vlm::platform {

// Holds a process-wide object that is made on first use and never destroyed. The programs end through
// exit handlers that still log, print, wait on the clock and close ports, in an order that no static
// destructor knows; an object that is never destroyed is still there for the last of them.
//
//     Console& TheConsole() {
//         static NeverDestroyed<Console> console;
//         return *console;
//     }
template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) {
        new (storage_) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;
    ~NeverDestroyed() = default;  // on purpose: the object inside is left alone

    T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    T* operator->() { return &**this; }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace vlm::platform
