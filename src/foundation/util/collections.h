// Tables that are sorted by a text and also read by position, from 1. Keys are unique and compare by unsigned bytes.
// Where no caller needs positions, std::map and std::set keep the same order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vlm {

// What the collections share. An Item is a text or has a `key`.
template <typename Item>
class SortedColl {
public:
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool Contains(std::string_view key) const { return IndexOf(key) != 0; }

    // The key's position, 0 when absent.
    [[nodiscard]] int IndexOf(std::string_view key) const {
        const auto place = PlaceOf(key);
        return place != end() && KeyOf(*place) == key ? static_cast<int>(place - begin()) + 1 : 0;
    }

    void Clear() { items_.clear(); }
    // Does nothing outside 1..Count().
    void DelAt(int index) {
        if (Holds(index)) items_.erase(begin() + (index - 1));
    }

    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    bool Holds(int index) const { return index >= 1 && index <= Count(); }
    const Item& At(int index) const { return items_[static_cast<std::size_t>(index - 1)]; }
    Item& At(int index) { return items_[static_cast<std::size_t>(index - 1)]; }

    void Store(Item item) {
        if (const int index = IndexOf(KeyOf(item))) {
            At(index) = std::move(item);
        } else {
            const auto place = PlaceOf(KeyOf(item));
            items_.insert(place, std::move(item));
        }
    }

private:
    static std::string_view KeyOf(const Item& item) {
        if constexpr (std::is_same_v<Item, std::string>) {
            return item;
        } else {
            return item.key;
        }
    }

    auto PlaceOf(std::string_view key) const { return std::ranges::lower_bound(items_, key, {}, KeyOf); }

    std::vector<Item> items_;
};

// A set of texts.
class StrColl : public SortedColl<std::string> {
public:
    void Put(std::string_view text) { Store(std::string(text)); }
    void Del(std::string_view text) { DelAt(IndexOf(text)); }

    // The empty text outside 1..Count().
    [[nodiscard]] std::string GetAt(int index) const { return Holds(index) ? At(index) : std::string(); }

    // Replaces in place. If the new text sorts elsewhere, only access by position stays reliable.
    void PutAt(std::string_view text, int index) {
        if (Holds(index)) At(index) = text;
    }
};

template <typename Value>
struct KeyedItem {
    std::string key;
    Value value;
};

// A map from texts to values. Pointers into it last until the next change.
template <typename Value>
class KeyRecColl : public SortedColl<KeyedItem<Value>> {
public:
    void Put(std::string_view key, Value value) { this->Store({std::string(key), std::move(value)}); }
    void DelKey(std::string_view key) { this->DelAt(this->IndexOf(key)); }

    // Null when absent.
    [[nodiscard]] const Value* Get(std::string_view key) const {
        const int index = this->IndexOf(key);
        return index != 0 ? &this->At(index).value : nullptr;
    }
    [[nodiscard]] Value* Get(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Get(key)); }

    // Null outside 1..Count().
    [[nodiscard]] const KeyedItem<Value>* GetAt(int index) const {
        return this->Holds(index) ? &this->At(index) : nullptr;
    }
};

using KeyStrColl = KeyRecColl<std::string>;

}  // namespace vlm
