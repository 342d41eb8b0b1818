// The views that dialogs are made of.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/ui/view.h"

namespace vlm::ui {

// Laid out by WrapText.
class StaticText : public View {
public:
    StaticText(Rect bounds, std::string text) : View(bounds), text_(std::move(text)) {}

    void SetText(std::string text) { text_ = std::move(text); }
    void Draw(const Canvas& canvas, bool focused) const override;

protected:
    virtual Attribute TextColor(const Canvas& canvas) const { return canvas.Color(Role::Text); }

private:
    std::string text_;
};

class ColorText : public StaticText {
public:
    ColorText(Rect bounds, std::string text, Attribute color) : StaticText(bounds, std::move(text)), color_(color) {}

    void SetColor(Attribute color) { color_ = color; }

protected:
    Attribute TextColor(const Canvas& /*canvas*/) const override { return color_; }

private:
    Attribute color_;
};

// Its hot key gives the focus to another view of the window.
class Label : public View {
public:
    Label(Rect bounds, std::string text, Window& owner, View& target)
        : View(bounds), text_(std::move(text)), owner_(owner), target_(target) {}

    void Draw(const Canvas& canvas, bool /*focused*/) const override {
        canvas.Label({}, text_, canvas.Color(Role::Text));
    }
    char hotLetter() const override { return HotLetter(text_); }
    void HotKeyPressed() override { owner_.Focus(target_); }

private:
    std::string text_;
    Window& owner_;
    View& target_;
};

class Button : public View {
public:
    Button(Rect bounds, std::string label, std::function<void()> action)
        : View(bounds), label_(std::move(label)), action_(std::move(action)) {}

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool TakesFocus() const override { return true; }
    char hotLetter() const override { return HotLetter(label_); }
    void HotKeyPressed() override { action_(); }

private:
    std::string label_;
    std::function<void()> action_;
};

// A text that was set is marked at first, so that typing replaces it.
class InputLine : public View {
public:
    InputLine(Rect bounds, int maxLength) : View(bounds), maxLength_(maxLength) {}

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    void Mask() { masked_ = true; }
    // The down key then offers the list, and Remember adds to it.
    void UseHistory(Application& app, int list);
    void Remember() const;

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool TakesFocus() const override { return true; }

private:
    bool Edit(const Event& event);
    void OfferHistory();
    int TextWidth() const { return bounds().width - (app_ != nullptr ? 1 : 0); }
    int FirstShown() const;

    int maxLength_;
    std::string text_;
    int cursor_ = 0;
    bool marked_ = false;
    bool masked_ = false;
    Application* app_ = nullptr;
    int historyList_ = 0;
};

// Up to 32 boxes, column by column. The first is the value's lowest bit.
class CheckBoxes : public View {
public:
    CheckBoxes(Rect bounds, std::vector<std::string> labels, std::uint32_t value)
        : View(bounds), labels_(std::move(labels)), value_(value) {}

    std::uint32_t value() const { return value_; }

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool TakesFocus() const override { return true; }

private:
    Rect PlaceOf(int box) const;

    std::vector<std::string> labels_;
    std::uint32_t value_;
    int selected_ = 0;
};

// By how many rows a key, the wheel or a press on an arrow of the scroll bar moves through a view of that
// size. Home and End move further than any list is long.
std::optional<int> ScrollStep(const Event& event, Rect bounds);
// Where a press or drag on the track of the scroll bar points to, from 0 to `last`.
std::optional<int> ScrollTarget(const Event& event, Rect bounds, int last);

// The selection and the first visible row of a list.
struct ListPosition {
    int selected = 0;
    int top = 0;

    void Select(int row, int count, int height);
    // Obeys what ScrollStep and ScrollTarget know, and a press on a row.
    bool Handle(const Event& event, int count, Rect bounds);
};

class ListBox : public View {
public:
    ListBox(Rect bounds, std::vector<std::string> items) : View(bounds), items_(std::move(items)) {}

    void SetItems(std::vector<std::string> items, int selected = 0);
    const std::vector<std::string>& items() const { return items_; }
    int selected() const { return position_.selected; }
    void Select(int item) { position_.Select(item, static_cast<int>(items_.size()), bounds().height); }
    // Enter or a double click on an item; and every move of the user's.
    void OnChoose(std::function<void()> action) { onChoose_ = std::move(action); }
    void OnMove(std::function<void()> action) { onMove_ = std::move(action); }

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool TakesFocus() const override { return true; }

private:
    bool JumpTo(char initial);

    std::vector<std::string> items_;
    ListPosition position_;
    std::function<void()> onChoose_;
    std::function<void()> onMove_;
};

class ProgressBar : public View {
public:
    // The broadcasts that drive it.
    static constexpr CommandCode kSetDone = 12000, kSetTotal = 12001, kAddDone = 12002;

    ProgressBar(Rect bounds, std::int32_t total) : View(bounds), total_(total) {}

    void SetDone(std::int32_t done) { done_ = done; }
    void AddDone(std::int32_t delta);

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;

private:
    std::int32_t total_;
    std::int32_t done_ = 0;
};

}  // namespace vlm::ui
