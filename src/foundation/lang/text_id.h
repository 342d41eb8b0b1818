#pragma once

namespace vlm {

// The number of a text in the language files; board/texts/README.md tells how it gets its wording.
enum class TextId : int {};

// The text that lies `offset` numbers behind `first`, for runs of related texts.
constexpr TextId operator+(TextId first, int offset) { return static_cast<TextId>(static_cast<int>(first) + offset); }

}  // namespace vlm
