#pragma once

#include <optional>
#include <utility>

namespace vlm::platform {

// Failures of the file system, by the numbers that the logs show.
enum class [[nodiscard]] DosError{
    None = 0,          FileNotFound = 2,  PathNotFound = 3,   TooManyOpenFiles = 4,
    AccessDenied = 5,  // also a read or write that meets another handle's lock
    InvalidHandle = 6, InvalidDrive = 15, NotSameDevice = 17, LockViolation = 33,   FileExists = 80, ReadFault = 100,
    WriteFault = 101,  // above all a full disk
};

// A value, or the reason why there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(DosError error) : error_(error) {}

    explicit operator bool() const { return value_.has_value(); }
    DosError error() const { return error_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T other) const { return value_.value_or(std::move(other)); }

private:
    std::optional<T> value_;
    DosError error_ = DosError::None;
};

}  // namespace vlm::platform
