#pragma once

#include <memory>
#include <string>

#include "app/Common/LPLabel.h"

namespace vomo {

/// A label that can draw a line along the bottom of its text; off until `strikeThroughEnabled` is set.
class LPPLabel : public LPLabel {
  public:
    static std::shared_ptr<LPPLabel> create(const platform::ui::Rect& frame);
    explicit LPPLabel(const platform::ui::Rect& frame = {}) : LPLabel(frame, false) {}

    std::string className() const override { return "LPPLabel"; }

  protected:
    double strikeLineY(double rectHeight, double textHeight) const override {
        return rectHeight / 2 + textHeight / 2;
    }
    std::string logName() const override { return "LPPLabel"; }
};

}  // namespace vomo
