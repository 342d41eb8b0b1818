// What lies behind the windows: the desktop's pattern and the free-memory indicator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup/ui/view.h"

namespace vlm {

enum class PatternKind : std::uint8_t { Plain, Install, Logo, Fish, Clean };

// Rows of one width.
using Pattern = std::vector<std::string>;

[[nodiscard]] Pattern Pattern_Of(PatternKind kind);

// Repeats its pattern in both directions.
class PatternBackground : public ui::View {
public:
    explicit PatternBackground(Pattern pattern) : View({}) { SetPattern(std::move(pattern)); }

    // An empty one leaves the background plain.
    void SetPattern(Pattern pattern);
    void Draw(const ui::Canvas& canvas, bool focused) const override;

private:
    Pattern pattern_;
};

class HeapView : public ui::View {
public:
    static constexpr int kWidth = 9;

    HeapView() : View({}) {}

    // True when it must be drawn again.
    [[nodiscard]] bool Update();
    void Draw(const ui::Canvas& canvas, bool focused) const override;

private:
    std::int32_t lastFree_ = 0;
};

}  // namespace vlm
