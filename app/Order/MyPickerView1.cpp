/*
 * Builds the reason picker in code. A 44-point bar with red cancel and confirm buttons sits above
 * a wheel that fills the rest of the 260-point height. The picker serves as the wheel's own data
 * source and delegate, reading reasonsArray. didSelectRow records the spun reason in selectedStr,
 * and confirm passes it to block. Both buttons then make the same call on the weak delegate.
 * create prefers the registered view file and falls back to direct construction.
 */
#include "app/Order/MyPickerView1.h"

#include "app/Order/MyPickerView1Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

// Every bar button shares the custom style and a red 16-point title.
std::shared_ptr<Button> barButton(const Rect& frame, const char* title) {
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->setTitle(std::string(title), Control::Normal);
    button->setTitleColor(Color::redColor(), Control::Normal);
    button->titleLabel().font = platform::ui::Font::systemFontOfSize(16);
    return button;
}

}  // namespace

MyPickerView1::MyPickerView1()
    : View(Rect{0, 0, platform::ui::Screen::mainScreen().bounds().size.width, kHeight}) {
    const double width = bounds().size.width;
    cancelBtn = barButton(Rect{0, 0, 70, kBarHeight}, "取消");
    confirmBtn = barButton(Rect{width - 70, 0, 70, kBarHeight}, "确定");
    // The confirm button keeps its place at the right edge when the width changes.
    confirmBtn->autoresizingMask = FlexibleLeftMargin;
    pickerView = platform::ui::PickerView::create(Rect{0, kBarHeight, width, kHeight - kBarHeight});
    pickerView->autoresizingMask = FlexibleWidth;
    addSubview(cancelBtn);
    addSubview(confirmBtn);
    addSubview(pickerView);
    // The target closures capture this; the destructor removes them and clears the wheel's data
    // source and delegate.
    cancelBtn->addTarget(this, "cancel:", Control::TouchUpInside,
                         [this](Control& sender) { cancel(&sender); });
    confirmBtn->addTarget(this, "confirm:", Control::TouchUpInside,
                          [this](Control& sender) { confirm(&sender); });
}

MyPickerView1::~MyPickerView1() {
    cancelBtn->removeTarget(this);
    confirmBtn->removeTarget(this);
    pickerView->dataSource = nullptr;
    pickerView->delegate = nullptr;
}

void MyPickerView1::registerNib() {
    platform::ui::Nib::registerNib(
        kNibName, [] { return platform::ui::Nib::Objects{std::make_shared<MyPickerView1>()}; });
}

std::shared_ptr<MyPickerView1> MyPickerView1::create() {
    auto picker = platform::ui::Nib::firstObjectOfNib<MyPickerView1>(kNibName);
    if (!picker) {
        picker = std::make_shared<MyPickerView1>();
    }
    picker->setBackgroundColor(Color::whiteColor());
    // The constructor does not connect the wheel, so create does. show connects it again and
    // reloads, so reasons assigned after create appear.
    picker->pickerView->dataSource = picker.get();
    picker->pickerView->delegate = picker.get();
    return picker;
}

void MyPickerView1::show() {
    pickerView->dataSource = this;
    pickerView->delegate = this;
    pickerView->reloadAllComponents();
}

void MyPickerView1::confirm(platform::ui::Responder* sender) {
    // With no block or no reasons nothing is handed on, but the delegate is still told. Example:
    // with reasons {"A","B"} and a wheel that never moved, "A" is stored and sent.
    if (block && !reasonsArray.empty()) {
        if (!selectedStr) {
            selectedStr = reasonsArray.front();
        }
        block(*this, sender, *selectedStr);
    }
    // The delegate receives the same call for confirm as for cancel.
    if (auto target = delegate.lock()) {
        target->pickerView1CancelBtnClick(sender);
    }
}

void MyPickerView1::cancel(platform::ui::Responder* sender) {
    if (auto target = delegate.lock()) {
        target->pickerView1CancelBtnClick(sender);
    }
}

long MyPickerView1::numberOfComponentsInPickerView(platform::ui::PickerView&) {
    return 1;
}

long MyPickerView1::numberOfRowsInComponent(platform::ui::PickerView&, long) {
    return static_cast<long>(reasonsArray.size());
}

std::optional<std::string> MyPickerView1::titleForRow(platform::ui::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(reasonsArray.size())) {
        return std::nullopt;
    }
    return reasonsArray[static_cast<std::size_t>(row)];
}

std::shared_ptr<platform::ui::View> MyPickerView1::viewForRow(
    platform::ui::PickerView& picker, long row, long component,
    std::shared_ptr<platform::ui::View> reusingView) {
    // A label the wheel passes back is reused; otherwise a centred 44-point bold label is made. A
    // row out of range shows empty text.
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(reusingView);
    if (!label) {
        label = platform::ui::Label::create(Rect{0, 0, picker.bounds().size.width, 44});
        label->textAlignment = platform::ui::TextAlignment::Center;
        label->setBackgroundColor(Color::clearColor());
        label->font = platform::ui::Font::boldSystemFontOfSize(15);
    }
    label->setText(titleForRow(picker, row, component).value_or(""));
    return label;
}

void MyPickerView1::didSelectRow(platform::ui::PickerView&, long row, long) {
    // A row out of range leaves the earlier selection in place.
    if (row >= 0 && row < static_cast<long>(reasonsArray.size())) {
        selectedStr = reasonsArray[static_cast<std::size_t>(row)];
    }
}

}  // namespace vomo
