#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

/// A button with a title, a title colour, an image and a background image for each state. A value set
/// for a state the button is not in falls back as on the platform: the selected (or disabled,
/// highlighted) value when one is set for that part of the state, else the normal value.
///
/// The title label and image view belong to the button and are not among its subviews; they are
/// exposed so that screens can set the title font and line-break mode.
class Button : public Control {
  public:
    enum class ButtonType { Custom, System };

    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const Rect& frame = {});
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    void setTitleColor(std::optional<Color> color, unsigned state);
    void setImage(ImagePtr image, unsigned state);
    void setBackgroundImage(ImagePtr image, unsigned state);
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);

    /// The value set for exactly `state` (no fallback).
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<Color> titleColorForState(unsigned state) const;
    ImagePtr imageForState(unsigned state) const;
    ImagePtr backgroundImageForState(unsigned state) const;

    /// What the button shows now, after the fallback.
    std::string currentTitle() const;
    std::optional<Color> currentTitleColor() const;
    ImagePtr currentImage() const;
    ImagePtr currentBackgroundImage() const;
    std::optional<AttributedString> currentAttributedTitle() const;

    Label& titleLabel() { return *titleLabel_; }
    const Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }

    EdgeInsets contentEdgeInsets;
    EdgeInsets titleEdgeInsets;
    EdgeInsets imageEdgeInsets;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    bool showsTouchWhenHighlighted = false;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    /// The title's size by the text metric plus the image and the content insets.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "Button"; }
    std::string displayText() const override { return currentTitle(); }
    std::string describe() const override;

  private:
    template <typename T>
    std::optional<T> lookUp(const std::map<unsigned, T>& values) const;
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, ImagePtr> images_;
    std::map<unsigned, ImagePtr> backgroundImages_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace platform::ui
