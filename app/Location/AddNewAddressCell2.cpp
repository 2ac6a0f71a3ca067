/*
 * Builds one of the two text rows of the address form in code. The reuse identifier decides
 * whether it is the phone row or the name row, and that choice sets the title, the placeholder,
 * the keyboard, the tag and which of the two field members is filled, leaving the other one null.
 */
#include "app/Location/AddNewAddressCell2.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vomo {

using platform::ui::Rect;

AddNewAddressCell2::AddNewAddressCell2(const std::string& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    // Any identifier other than the phone one gives the name row.
    const bool phone = reuseIdentifier == kPhoneIdentifier;
    auto title = platform::ui::Label::create(Rect{15, 0, 70, 44});
    title->setText(phone ? "联系电话" : "收货人");
    auto field = platform::ui::TextField::create(Rect{90, 0, width - 105, 44});
    field->placeholder = phone ? "收货人手机号" : "收货人姓名";
    if (phone) {
        field->keyboardType = platform::ui::KeyboardType::PhonePad;
        field->tag = kPhoneFieldTag;
        phoneTF = field;
    } else {
        field->tag = kNameFieldTag;
        nameTF = field;
    }
    contentView().addSubview(title);
    contentView().addSubview(field);
}

}  // namespace vomo
