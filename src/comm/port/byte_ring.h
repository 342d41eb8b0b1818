#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace vlm {

// A queue of bytes with a fixed capacity.
class ByteRing {
public:
    explicit ByteRing(std::size_t capacity) : bytes_(capacity) {}

    std::size_t capacity() const { return bytes_.size(); }
    std::size_t size() const { return size_; }
    std::size_t room() const { return capacity() - size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == capacity(); }

    // The index counts from the oldest byte and must be below size().
    char operator[](std::size_t index) const { return bytes_[Wrap(tail_ + index)]; }

    // The ring must not be full.
    void Push(char byte) { bytes_[Wrap(tail_ + size_++)] = byte; }

    // The ring must not be empty.
    char Pop() {
        const char byte = bytes_[tail_];
        Drop(1);
        return byte;
    }

    // The oldest bytes, as far as they lie in one piece. Drop() removes those that were used.
    std::string_view Oldest() const { return {bytes_.data() + tail_, std::min(size_, capacity() - tail_)}; }
    void Drop(std::size_t count) {
        tail_ = Wrap(tail_ + count);
        size_ -= count;
    }

    // The free room, as far as it lies in one piece. Commit() adds the bytes that were put there.
    std::span<char> Vacant() {
        const std::size_t head = Wrap(tail_ + size_);
        return {bytes_.data() + head, std::min(room(), capacity() - head)};
    }
    void Commit(std::size_t count) { size_ += count; }

    // Adds as much as fits and tells how much that was.
    std::size_t Append(std::string_view data) {
        std::size_t done = 0;
        while (done < data.size() && !full()) {
            const std::span<char> vacant = Vacant();
            const std::size_t count = data.copy(vacant.data(), vacant.size(), done);
            Commit(count);
            done += count;
        }
        return done;
    }

    void Clear() { tail_ = size_ = 0; }

private:
    std::size_t Wrap(std::size_t index) const { return index < capacity() ? index : index - capacity(); }

    std::vector<char> bytes_;
    std::size_t tail_ = 0;
    std::size_t size_ = 0;
};

}  // namespace vlm
