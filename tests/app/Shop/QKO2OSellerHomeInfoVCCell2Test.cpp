/*
 * Checks QKO2OSellerHomeInfoVCCell2, the shop information block. Each test feeds it MerchantModel
 * objects built by infoShop and reads back the parts found through the cell's tag constants. The
 * consult row's buttons and divider are shown, hidden and resized according to which chat and
 * phone channels the shop has. When neither channel exists, the address, service time, licence and
 * arrow rows move up by 40 points. Frames are compared as integer text, and button taps are
 * checked to reach the delegate together with the cell's model.
 */
#include "app/Shop/QKO2OSellerHomeInfoVCCell2.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Models/MerchantModel.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell2Delegate.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using vomo::MerchantModel;
using InfoCell = vomo::QKO2OSellerHomeInfoVCCell2;

// Each coordinate is truncated toward zero before joining, so a frame of 187, 5, 0.5, 30 reads
// "187,5,0,30". A fractional value has to be checked on the frame itself.
std::string infoFrameText(const ui::View& view) {
    const auto& f = view.frame();
    return std::to_string(static_cast<int>(f.x())) + "," + std::to_string(static_cast<int>(f.y())) + "," +
           std::to_string(static_cast<int>(f.width())) + "," + std::to_string(static_cast<int>(f.height()));
}

/// A shop as the information page builds it from "outletInfo": `businessTimes` from element 0 of the list.
std::shared_ptr<MerchantModel> infoShop(const json& outletInfo) {
    // Maps the outletInfo keys onto a shared MerchantModel, then sets the business time fields by
    // hand. The whole array goes to businessTimesArr and only element 0 becomes businessTimes.
    auto model = platform::foundation::sharedObjectWithKeyValues<MerchantModel>(outletInfo);
    const json periods = outletInfo.contains("businessTimes") ? outletInfo["businessTimes"] : json::array();
    model->businessTimesArr = periods;
    // Cleared first, so a shop without periods, or with an empty array, ends with no
    // businessTimes.
    model->businessTimes.reset();
    if (!periods.empty()) {
        model->businessTimes =
            platform::foundation::objectWithKeyValues<vomo::MerchantDetailModel>(periods[0]);
    }
    return model;
}

class QKO2OSellerHomeInfoVCCell2Test : public ::testing::Test {
  protected:
    void SetUp() override { platform::foundation::Screen::setMain({375, 667, 2}); }
    void TearDown() override { platform::foundation::Screen::reset(); }

    static ui::View& part(InfoCell& cell, long tag) { return *cell.contentView().viewWithTag(tag); }
    static std::string text(InfoCell& cell, long tag) {
        return static_cast<ui::Label&>(part(cell, tag)).text();
    }
};

TEST_F(QKO2OSellerHomeInfoVCCell2Test, TheConsultRowFollowsTheChannelsTheShopHas) {
    // A channel is present with a non-empty text; an empty text and an absent key are alike.
    const std::vector<std::pair<std::string, json>> values = {
        {"present", "x"}, {"empty", ""}, {"absent", nullptr}};
    InfoCell cell;  // one cell for every case: each record lays it out anew
    for (const auto& [onlineName, online] : values) {
        for (const auto& [phoneName, phone] : values) {
            SCOPED_TRACE("online " + onlineName + ", phone " + phoneName);
            // The address is present in every case, so only the two channel keys vary across the
            // nine combinations.
            json info = {{"fullAddress", "海口市国贸大道1号"}};
            if (!online.is_null()) {
                info["xnSettingId"] = online;
            }
            if (!phone.is_null()) {
                info["telephone"] = phone;
            }
            cell.setMModel(infoShop(info));
            const bool hasOnline = onlineName == "present";
            const bool hasPhone = phoneName == "present";
            // A channel whose text is empty hides its button exactly as an absent key does. The
            // divider shows only when both buttons do.
            EXPECT_EQ(part(cell, InfoCell::kOnlineConsultTag).isHidden(), !hasOnline);
            EXPECT_EQ(part(cell, InfoCell::kPhoneConsultTag).isHidden(), !hasPhone);
            EXPECT_EQ(part(cell, InfoCell::kDividerTag).isHidden(), !(hasOnline && hasPhone));
            if (hasOnline) {
                // With both channels the row splits into two 187-point halves, the phone half
                // starting at x 187. A lone channel takes the full 375.
                EXPECT_EQ(infoFrameText(part(cell, InfoCell::kOnlineConsultTag)),
                          hasPhone ? "0,0,187,40" : "0,0,375,40");
            }
            if (hasPhone) {
                EXPECT_EQ(infoFrameText(part(cell, InfoCell::kPhoneConsultTag)),
                          hasOnline ? "187,0,187,40" : "0,0,375,40");
            }
            // The rows below start 40 points down when there is a consult row, else at 0. With no
            // channel, the address is at 0, the service time at 40, the licence at 80 and the
            // arrow at 92.
            const int top = hasOnline || hasPhone ? 40 : 0;
            EXPECT_EQ(infoFrameText(part(cell, InfoCell::kAddressTag)),
                      "15," + std::to_string(top) + ",345,40");
            EXPECT_EQ(infoFrameText(part(cell, InfoCell::kServiceTimeTag)),
                      "15," + std::to_string(top + 40) + ",345,40");
            EXPECT_EQ(infoFrameText(part(cell, InfoCell::kLicenceTag)),
                      "15," + std::to_string(top + 80) + ",360,40");
            EXPECT_EQ(infoFrameText(part(cell, InfoCell::kArrowTag)),
                      "355," + std::to_string(top + 92) + ",7,15");
            // hasConsultChannel matches the layout in every combination, and a null model counts
            // as having no channel.
            EXPECT_EQ(InfoCell::hasConsultChannel(cell.mModel().get()), hasOnline || hasPhone);
        }
    }
    EXPECT_FALSE(InfoCell::hasConsultChannel(nullptr));
}

TEST_F(QKO2OSellerHomeInfoVCCell2Test, FixedPartsOfTheBlock) {
    InfoCell cell;
    cell.setMModel(infoShop({{"xnSettingId", "kf"}, {"telephone", "0898-1"}}));
    // The divider is 5 points from the top and 30 tall at x 187. Its 0.5 width reads as 0 in the
    // truncated text, hence the exact check that follows.
    EXPECT_EQ(infoFrameText(part(cell, InfoCell::kDividerTag)), "187,5,0,30");
    EXPECT_DOUBLE_EQ(part(cell, InfoCell::kDividerTag).frame().width(), 0.5);
    EXPECT_EQ(static_cast<ui::Button&>(part(cell, InfoCell::kOnlineConsultTag)).currentTitle(), "在线咨询");
    EXPECT_EQ(static_cast<ui::Button&>(part(cell, InfoCell::kOnlineConsultTag)).currentImage()->name(),
              "在线咨询");
    EXPECT_EQ(static_cast<ui::Button&>(part(cell, InfoCell::kPhoneConsultTag)).currentTitle(), "电话咨询");
    EXPECT_EQ(static_cast<ui::Button&>(part(cell, InfoCell::kPhoneConsultTag)).currentImage()->name(),
              "联系电话");
    EXPECT_EQ(static_cast<ui::Button&>(part(cell, InfoCell::kLicenceTag)).currentTitle(), "门店营业执照");
    EXPECT_EQ(static_cast<ui::ImageView&>(part(cell, InfoCell::kArrowTag)).image()->name(),
              "qko2o_arrow_right");
    // The three grey lines stay where they are whatever moves.
    std::vector<double> lines;
    // Untagged views half a point tall are the grey lines. With both channels they are expected
    // full width at 40, 80 and 120.
    for (const auto& view : cell.contentView().subviews()) {
        if (view->tag == 0 && view->frame().height() == 0.5) {
            EXPECT_EQ(view->frame().width(), 375);
            lines.push_back(view->frame().y());
        }
    }
    EXPECT_EQ(lines, (std::vector<double>{40, 80, 120}));
}

TEST_F(QKO2OSellerHomeInfoVCCell2Test, AddressAndServiceTimes) {
    const json one = {{"timeStart", "07:00"}, {"timeOver", "23:00"}};
    const json morning = {{"timeStart", "08:30"}, {"timeOver", "12:00"}};
    const json evening = {{"timeStart", "14:00"}, {"timeOver", "21:30"}};
    struct Case {
        const char* name;
        json periods;
        std::string expected;
    };
    // Several periods each end with a space, while a single period has none. A first period
    // without timeOver leaves only the prefix and drops the later periods too. For example,
    // morning and evening give "08:30-12:00 14:00-21:30 ".
    const std::vector<Case> cases = {
        {"one period", json::array({one}), "服务时间: 07:00-23:00"},
        {"two periods", json::array({morning, evening}), "服务时间: 08:30-12:00 14:00-21:30 "},
        {"no periods", json::array(), "服务时间: "},
        {"first without timeOver", json::array({{{"timeStart", "08:30"}}, evening}), "服务时间: "},
        // A later period without an end shows it empty, never "(null)".
        {"second without timeOver", json::array({morning, {{"timeStart", "14:00"}}}),
         "服务时间: 08:30-12:00 14:00- "},
    };
    InfoCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell.setMModel(
            infoShop({{"fullAddress", "海南省海口市龙华区国贸大道1号"}, {"businessTimes", c.periods}}));
        EXPECT_EQ(text(cell, InfoCell::kServiceTimeTag), c.expected);
        EXPECT_EQ(text(cell, InfoCell::kAddressTag), "地址: 海南省海口市龙华区国贸大道1号");
    }
    // A reused cell keeps nothing of the shop before.
    cell.setMModel(infoShop(json::object()));
    // With no fullAddress the address label is empty, with no prefix, while the service time keeps
    // its prefix.
    EXPECT_EQ(text(cell, InfoCell::kAddressTag), "");
    EXPECT_EQ(text(cell, InfoCell::kServiceTimeTag), "服务时间: ");
}

TEST_F(QKO2OSellerHomeInfoVCCell2Test, ButtonsReportToTheDelegateWithTheShop) {
    // Keeps the sender's tag and the raw model pointer, so the test can require the very object
    // that was handed to the cell.
    struct Recorder : vomo::QKO2OSellerHomeInfoVCCell2Delegate {
        std::vector<std::pair<long, MerchantModel*>> taps;
        void sellerHomeInfoVCCell2BtnClick(ui::Button& sender,
                                           const std::shared_ptr<MerchantModel>& model) override {
            taps.emplace_back(sender.tag, model.get());
        }
    };
    InfoCell cell;
    auto model = infoShop({{"xnSettingId", "kf"}, {"telephone", "0898-1"}});
    cell.setMModel(model);
    for (long tag : {InfoCell::kOnlineConsultTag, InfoCell::kPhoneConsultTag, InfoCell::kLicenceTag}) {
        // Without a delegate a tap goes nowhere.
        static_cast<ui::Button&>(part(cell, tag)).sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    // The delegate is set only after the first round of taps, so those taps must leave the
    // recorder empty.
    auto recorder = std::make_shared<Recorder>();
    cell.delegate = recorder;
    for (long tag : {InfoCell::kOnlineConsultTag, InfoCell::kPhoneConsultTag, InfoCell::kLicenceTag}) {
        static_cast<ui::Button&>(part(cell, tag)).sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    // Three taps arrive in order, with tags 3000, 3001 and 3004 and the same model each time.
    EXPECT_EQ(recorder->taps, (std::vector<std::pair<long, MerchantModel*>>{
                                  {3000, model.get()}, {3001, model.get()}, {3004, model.get()}}));
}

}  // namespace
