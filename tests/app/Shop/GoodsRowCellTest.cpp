/*
 * Runs the same checks on each of the three goods row cells that share the GoodsRowCell base. A
 * row has two or three columns of tiles. setDataArray fills the tiles from the front of the goods
 * list and hides the tiles it has no goods for. Each member is built through MemberCase.make with
 * a shared RowRecorder as its delegate, and that recorder logs every tile and add-to-cart tap as
 * text. A cell is reused across cases inside one test to show that state from the previous goods
 * never carries over. The geometry test changes the main screen, and the fixture resets it after
 * each test.
 */
#include "app/Shop/GoodsRowCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/LPLabel.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1Delegate.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2Delegate.h"
#include "app/Shop/QKO2OShopCollectVCCell.h"
#include "app/Shop/QKO2OShopCollectVCCellDelegate.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

using nlohmann::json;
using platform::ui::Rect;
using vomo::GoodsModel;
using vomo::GoodsRowCell;

std::shared_ptr<GoodsModel> goods(const json& dict) {
    // Builds a shared goods from a dictionary in the same way a server reply is mapped.
    return platform::foundation::sharedObjectWithKeyValues<GoodsModel>(dict);
}

std::vector<std::shared_ptr<GoodsModel>> goodsList(std::size_t count) {
    // Goods i is named "商品" followed by i and priced 1.0 + i, so the third one is "商品2" at 3.0.
    // Each has stock "9", which gives the add picture that shows it can be added.
    std::vector<std::shared_ptr<GoodsModel>> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(goods({{"commoName", "商品" + std::to_string(i)},
                             {"price", 1.0 + static_cast<double>(i)},
                             {"stock", "9"}}));
    }
    return out;
}

std::string backgroundName(const platform::ui::Button& button) {
    // Returns the name of the button's normal-state background image, or an empty string when no
    // image is set.
    auto image = button.backgroundImageForState(platform::ui::Control::Normal);
    return image ? image->name() : "";
}

std::string imageName(const platform::ui::ImageView& view) {
    // Returns the name of the image view's image, or an empty string when it has none.
    return view.image() ? view.image()->name() : "";
}

// Acts as the delegate for all three cells, so one object can record the callbacks of whichever
// cell a case builds.
struct RowRecorder : vomo::QKO2OSellerHomeGoodsCell1Delegate,
                     vomo::QKO2OSellerHomeGoodsCell2Delegate,
                     vomo::QKO2OShopCollectVCCellDelegate {
    std::vector<std::string> calls;
    void note(const char* what, platform::ui::Button& sender, const platform::ui::TouchEvent& event) {
        // Records "<what> <sender tag>". The suffix " (another view)" is added when the touch
        // event names a view other than the sender, so tests that compare whole strings also check
        // that the sender and event view match.
        calls.push_back(std::string(what) + " " + std::to_string(sender.tag) +
                        (event.view == &sender ? "" : " (another view)"));
    }
    void sellerHomeGoodsCell1BtnClick(platform::ui::Button& b, const platform::ui::TouchEvent& e) override {
        note("cell1 tile", b, e);
    }
    void sellerHomeGoodsCell1AddToCartBtnClick(platform::ui::Button& b,
                                               const platform::ui::TouchEvent& e) override {
        note("cell1 add", b, e);
    }
    void sellerHomeGoodsCell2BtnClick(platform::ui::Button& b, const platform::ui::TouchEvent& e) override {
        note("cell2 tile", b, e);
    }
    void sellerHomeGoodsCell2AddToCartBtnClick(platform::ui::Button& b,
                                               const platform::ui::TouchEvent& e) override {
        note("cell2 add", b, e);
    }
    void shopCollectVCCellBtnClick(platform::ui::Button& b, const platform::ui::TouchEvent& e) override {
        note("collect tile", b, e);
    }
    void shopCollectVCCellAddToCartBtnClick(platform::ui::Button& b,
                                            const platform::ui::TouchEvent& e) override {
        note("collect add", b, e);
    }
};

/// One member of the family, made with a delegate.
struct MemberCase {
    // The label used in SCOPED_TRACE and to choose a prefix in the tap test.
    const char* name;
    // Builds the cell and sets the recorder as its delegate.
    std::function<std::shared_ptr<GoodsRowCell>(const std::shared_ptr<RowRecorder>&)> make;
    // The number of tiles the cell must have: 2 for Cell1 and 3 for the other two.
    long columns;
    // Whether each tile has a struck-through market price label.
    bool hasMarketPrice;
    // Whether the price's last character is set at 12 points instead of 18.
    bool smallDecimals;
};

const std::vector<MemberCase>& members() {
    // Built once as a function-local static and shared by every test that loops over the members.
    static const std::vector<MemberCase> all = {
        {"Cell1",
         [](const std::shared_ptr<RowRecorder>& r) {
             auto cell = std::make_shared<vomo::QKO2OSellerHomeGoodsCell1>();
             cell->delegate = r;
             return cell;
         },
         2, false, true},
        {"Cell2",
         [](const std::shared_ptr<RowRecorder>& r) {
             auto cell = std::make_shared<vomo::QKO2OSellerHomeGoodsCell2>();
             cell->delegate = r;
             return cell;
         },
         3, true, true},
        {"Collect",
         [](const std::shared_ptr<RowRecorder>& r) {
             auto cell = std::make_shared<vomo::QKO2OShopCollectVCCell>();
             cell->delegate = r;
             return cell;
         },
         3, true, false},
    };
    return all;
}

class GoodsRowCellTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // Undoes the Screen::setMain calls of the geometry test so later tests lay out at the
        // default screen.
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    vomo::test::TempHome home;
    // Each test gets a new recorder, so calls never hold entries from an earlier test.
    std::shared_ptr<RowRecorder> recorder = std::make_shared<RowRecorder>();
};

TEST_F(GoodsRowCellTest, TilesShowOnlyTheGoodsTheRowHolds) {
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        auto cell = m.make(recorder);
        // A new cell already has its full set of tiles. All of them start hidden, as do their
        // badges and add buttons.
        ASSERT_EQ(cell->tiles().size(), static_cast<std::size_t>(m.columns));
        for (const auto& tile : cell->tiles()) {
            EXPECT_TRUE(tile.tile->isHidden());
            EXPECT_TRUE(tile.badge->isHidden());
            EXPECT_TRUE(tile.addToCart->isHidden());
        }

        // One goods shows only the first tile.
        cell->setDataArray(goodsList(1));
        EXPECT_FALSE(cell->tiles()[0].tile->isHidden());
        for (long i = 1; i < m.columns; ++i) {
            EXPECT_TRUE(cell->tiles()[static_cast<std::size_t>(i)].tile->isHidden()) << i;
        }

        // One more than the row holds: the extra goods is kept but not shown.
        cell->setDataArray(goodsList(static_cast<std::size_t>(m.columns) + 1));
        EXPECT_EQ(cell->dataArray.size(), static_cast<std::size_t>(m.columns) + 1);
        for (const auto& tile : cell->tiles()) {
            EXPECT_FALSE(tile.tile->isHidden());
        }
        // The last tile's add button is labelled with its goods' name plus "加入购物车". For Cell1 (2
        // columns) that is goods 1, "商品1".
        EXPECT_EQ(cell->tiles().back().addToCart->accessibilityLabel,
                  "商品" + std::to_string(m.columns - 1) + "加入购物车");

        // An empty list hides every tile again.
        cell->setDataArray({});
        for (const auto& tile : cell->tiles()) {
            EXPECT_TRUE(tile.tile->isHidden());
        }
    }
}

TEST_F(GoodsRowCellTest, EveryViewOfATileCarriesItsKindsTagPlusTheColumn) {
    // Tags are a per-kind base plus the column index. In column 2, for example, the tile is
    // 4000+2, the add button 34000+2 and the name 19000+2.
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        auto cell = m.make(recorder);
        for (long i = 0; i < m.columns; ++i) {
            const auto& tile = cell->tiles()[static_cast<std::size_t>(i)];
            EXPECT_EQ(tile.tile->tag, 4000 + i);
            EXPECT_EQ(tile.picture->tag, 9000 + i);
            EXPECT_EQ(tile.badge->tag, 14000 + i);
            EXPECT_EQ(tile.name->tag, 19000 + i);
            EXPECT_EQ(tile.price->tag, 29000 + i);
            EXPECT_EQ(tile.addToCart->tag, 34000 + i);
            EXPECT_EQ(tile.marketPrice != nullptr, m.hasMarketPrice);
            if (tile.marketPrice) {
                EXPECT_EQ(tile.marketPrice->tag, 24000 + i);
            }
            // Only some cells have a band and an adword. When a tile has one, it has all three
            // views.
            if (tile.band) {
                EXPECT_EQ(tile.band->tag, 19900 + i);
                EXPECT_EQ(tile.adwordFrame->tag, 500 + i);
                EXPECT_EQ(tile.adword->tag, 20000 + i);
            }
            // The tile must be reachable from the cell's content view by its tag.
            EXPECT_EQ(cell->contentView().viewWithTag(4000 + i), tile.tile.get());
        }
    }
}

TEST_F(GoodsRowCellTest, BadgeFollowsTheTagTypeAndAReusedCellLosesIt) {
    struct Case {
        json tag;
        std::string badge;
    };
    // A badge appears for tag types 1, 2 and 3, whether the type is a number or a string. Type 0,
    // a type that is not numeric, a missing tag and a tag with no type all leave the badge hidden.
    const std::vector<Case> cases = {
        {{{"type", 1}}, "秒杀角标"}, {{{"type", "2"}, {"typeName", "限购"}}, "限购角标"},
        {{{"type", 3}}, "满减角标"}, {{{"type", 0}}, ""},
        {{{"type", "abc"}}, ""},     {json(nullptr), ""},
        {{{"typeName", "x"}}, ""},
    };
    for (const auto& m : members()) {
        auto cell = m.make(recorder);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.tag.dump());
            // Each case follows a goods with a badge, as a reused cell does.
            cell->setDataArray({goods({{"tag", {{"type", 2}}}})});
            json dict = {{"commoName", "椰子"}};
            if (!c.tag.is_null()) {
                dict["tag"] = c.tag;
            }
            cell->setDataArray({goods(dict)});
            const auto& badge = *cell->tiles()[0].badge;
            // The badge is hidden exactly when no image name is expected.
            EXPECT_EQ(badge.isHidden(), c.badge.empty());
            if (!c.badge.empty()) {
                EXPECT_EQ(imageName(badge), c.badge);
            }
        }
    }
}

TEST_F(GoodsRowCellTest, PricesAndMarketPrices) {
    struct Case {
        json fields;
        std::string price;
        std::string marketPrice;
    };
    // Prices are shown with two decimals after "¥". A market price equal to the price, such as
    // "9.9" against 9.9, is not shown. A goods with no price shows just "¥". Before each case the
    // cell shows a goods with a market price, so every empty case proves the old text was cleared.
    const std::vector<Case> cases = {
        {{{"price", 12.5}, {"marketPrice", 15}}, "¥12.50", "¥15.00"},
        {{{"price", "9.9"}, {"marketPrice", 9.9}}, "¥9.90", ""},
        {{{"price", 9.9}}, "¥9.90", ""},
        {json::object(), "¥", ""},
    };
    for (const auto& m : members()) {
        auto cell = m.make(recorder);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.fields.dump());
            // After a goods with a market price, as a reused cell.
            cell->setDataArray({goods({{"price", 1}, {"marketPrice", 2}})});
            cell->setDataArray({goods(c.fields)});
            const auto& tile = cell->tiles()[0];
            // The price is set as attributed text, not plain text.
            ASSERT_TRUE(tile.price->attributedText().has_value());
            const auto& text = *tile.price->attributedText();
            EXPECT_EQ(text.string(), c.price);
            // The "¥" sign is always 12 points.
            EXPECT_EQ(text.fontAt(0)->pointSize, 12);
            // Only text of at least three characters is checked, so the lone "¥" is skipped. For
            // "¥12.50", index 1 ("1") must be 18 points. The last "0" must be 12 points on the two
            // seller home cells and 18 on the collection cell. A character with no font attribute
            // falls back to the label's own font.
            if (text.length() >= 3) {
                const double decimals = m.smallDecimals ? 12 : 18;
                EXPECT_EQ(text.fontAt(text.length() - 1).value_or(tile.price->font).pointSize, decimals);
                EXPECT_EQ(text.fontAt(1).value_or(tile.price->font).pointSize, 18);
            }
            if (tile.marketPrice) {
                EXPECT_EQ(tile.marketPrice->text(), c.marketPrice);
                // The market price label keeps its strike-through even when its text is empty.
                EXPECT_TRUE(tile.marketPrice->strikeThroughEnabled());
            }
        }
    }
}

TEST_F(GoodsRowCellTest, StockDecidesThePictureButEveryAddTapReachesTheOwner) {
    struct Case {
        json stock;
        std::string picture;
    };
    // A stock of "0", a missing stock, a negative stock or a stock that is not numeric shows the
    // disabled picture. "1" and 5 show the normal picture.
    const std::vector<Case> cases = {
        {"0", "添加disable"},  {json(nullptr), "添加disable"},
        {"-2", "添加disable"}, {"abc", "添加disable"},
        {"1", "添加normal"},   {5, "添加normal"},
    };
    for (const auto& m : members()) {
        auto cell = m.make(recorder);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.stock.dump());
            json dict = {{"commoName", "椰子"}, {"productName", "海南椰子"}};
            if (!c.stock.is_null()) {
                dict["stock"] = c.stock;
            }
            // The case's goods is put in the last column, so the check also proves that the column
            // decides which add button is read.
            auto list = goodsList(static_cast<std::size_t>(m.columns));
            list.back() = goods(dict);
            cell->setDataArray(list);
            const auto& button = *cell->tiles().back().addToCart;
            EXPECT_EQ(backgroundName(button), c.picture);
            // The stock only changes the picture. The button stays enabled, and a tap always
            // reaches the delegate.
            EXPECT_TRUE(button.isEnabled());
            recorder->calls.clear();
            EXPECT_TRUE(cell->tiles().back().addToCart->tap());
            ASSERT_EQ(recorder->calls.size(), 1u);
            // The sender's tag is the add button's base plus the last column. For Cell2 that is
            // 34002.
            EXPECT_NE(recorder->calls[0].find("add " + std::to_string(34000 + m.columns - 1)),
                      std::string::npos)
                << recorder->calls[0];
        }
    }
}

TEST_F(GoodsRowCellTest, NamesCaptionsAndBands) {
    struct Case {
        json fields;
        // Cell1, Cell2 name text; the collection cell's band text; whether Cell2's band shows.
        std::string caption;
        std::string band;
        bool cell2Band;
    };
    // The seller home cells show "  " (two spaces) plus commoName, or productName when commoName
    // is missing, and nothing when both are missing. The collection cell shows productName only.
    // The band appears only when productName is present and not empty.
    const std::vector<Case> cases = {
        {{{"commoName", "椰子"}, {"productName", "海南椰子"}}, "  椰子", "海南椰子", true},
        {{{"productName", "海南椰子"}}, "  海南椰子", "海南椰子", true},
        {{{"commoName", "椰子"}, {"productName", ""}}, "  椰子", "", false},
        {{{"commoName", "椰子"}}, "  椰子", "", false},
        {json::object(), "", "", false},
    };
    for (const auto& m : members()) {
        auto cell = m.make(recorder);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.fields.dump());
            cell->setDataArray({goods(c.fields)});
            const auto& tile = cell->tiles()[0];
            // The collection cell puts productName in its name label, where the other cells put
            // the caption.
            if (std::string(m.name) == "Collect") {
                EXPECT_EQ(tile.name->text(), c.band);
            } else {
                EXPECT_EQ(tile.name->text(), c.caption);
            }
            // Only cells that have a band are checked for whether it is shown.
            if (tile.band) {
                EXPECT_EQ(!tile.band->isHidden(), c.cell2Band);
            }
        }
    }
}

// The adword is measured at 13 points: a full-width character is 13 wide.
TEST_F(GoodsRowCellTest, AdwordIsSizedToItsTextAndCutAt110Points) {
    // In the first case, "满30减5" has two full-width characters (2 × 13) and three digits at 6.5
    // each, so the label is 45.5 wide and its frame 55.5, that is 10 more. The long text is cut so
    // that both label and frame are 110. An empty or missing adword gives a label of width 0 and a
    // frame of 10, which is hidden.
    struct Case {
        json adword;
        std::string text;
        double labelWidth;
        double frameWidth;
    };
    const std::vector<Case> cases = {
        {"满30减5", "满30减5", 13 * 2 + 6.5 * 3, 13 * 2 + 6.5 * 3 + 10},
        {"每人限购两件，先到先得，售完即止", "每人限购两件，先到先得，售完即止", 110, 110},
        {"", "", 0, 10},
        {json(nullptr), "", 0, 10},
    };
    // Cell2 is used because it has the adword views. No delegate is needed for layout.
    auto cell = std::make_shared<vomo::QKO2OSellerHomeGoodsCell2>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adword.dump());
        json dict = {{"commoName", "椰子"}};
        if (!c.adword.is_null()) {
            dict["adword"] = c.adword;
        }
        cell->setDataArray({goods(dict)});
        const auto& tile = cell->tiles()[0];
        EXPECT_EQ(tile.adword->text(), c.text);
        EXPECT_DOUBLE_EQ(tile.adword->frame().width(), c.labelWidth);
        EXPECT_DOUBLE_EQ(tile.adwordFrame->frame().width(), c.frameWidth);
        EXPECT_EQ(tile.adwordFrame->isHidden(), c.text.empty());
        // The frame image stays set even while the frame is hidden.
        EXPECT_EQ(imageName(*tile.adwordFrame), "限购外框3");
    }
}

TEST_F(GoodsRowCellTest, TileGeometryFollowsTheScreenWidth) {
    struct Case {
        double screenWidth;
        std::function<std::shared_ptr<GoodsRowCell>()> make;
        std::vector<Rect> tiles;
        double picture;  // side of the square
        double pictureOrigin;
        double addButtonX;
    };
    auto cell1 = [] { return std::make_shared<vomo::QKO2OSellerHomeGoodsCell1>(); };
    auto cell2 = [] { return std::make_shared<vomo::QKO2OSellerHomeGoodsCell2>(); };
    auto collect = [] { return std::make_shared<vomo::QKO2OShopCollectVCCell>(); };
    // Cell1: two tiles of (w − 5) / 2 with a gap of 5 and a height of 0.46w + 70. The picture side
    // is the tile width less 12, at x 6, and the add button sits at the tile width less 33. Cell2:
    // three tiles of (w − 16 − 3) / 3 after an 8 margin with 1.5 gaps, at y 1.5 and a height of
    // 0.53w. The picture fills the tile width at x 0, and the add button is at width − 30. At w =
    // 375 that is 356 / 3 ≈ 118.67 wide, and the second tile starts at 8 + 118.67 + 1.5 ≈ 128.17.
    // Collect: the same columns at y 5.5 and a height of width + 42, with the picture at width −
    // 12 from x 6.
    const std::vector<Case> cases = {
        {320,
         cell1,
         {Rect(0, 0, 157.5, 0.46 * 320 + 70), Rect(162.5, 0, 157.5, 0.46 * 320 + 70)},
         145.5,
         6,
         157.5 - 33},
        {375,
         cell1,
         {Rect(0, 0, 185, 0.46 * 375 + 70), Rect(190, 0, 185, 0.46 * 375 + 70)},
         173,
         6,
         185 - 33},
        {320,
         cell2,
         {Rect(8, 1.5, 301.0 / 3, 0.53 * 320), Rect(8 + 301.0 / 3 + 1.5, 1.5, 301.0 / 3, 0.53 * 320),
          Rect(8 + 2 * (301.0 / 3 + 1.5), 1.5, 301.0 / 3, 0.53 * 320)},
         301.0 / 3,
         0,
         301.0 / 3 - 30},
        {375,
         cell2,
         {Rect(8, 1.5, 118.66666666666667, 0.53 * 375),
          Rect(128.16666666666669, 1.5, 118.66666666666667, 198.75),
          Rect(248.33333333333337, 1.5, 118.66666666666667, 198.75)},
         356.0 / 3,
         0,
         356.0 / 3 - 30},
        {375,
         collect,
         {Rect(8, 5.5, 356.0 / 3, 356.0 / 3 + 42), Rect(8 + 356.0 / 3 + 1.5, 5.5, 356.0 / 3, 356.0 / 3 + 42),
          Rect(8 + 2 * (356.0 / 3 + 1.5), 5.5, 356.0 / 3, 356.0 / 3 + 42)},
         356.0 / 3 - 12,
         6,
         356.0 / 3 - 30},
    };
    for (const auto& c : cases) {
        // The screen is set before the cell is made, so the layout reads the new width.
        platform::foundation::Screen::setMain({c.screenWidth, 667, 2});
        auto cell = c.make();
        SCOPED_TRACE(cell->className() + " " + std::to_string(c.screenWidth));
        ASSERT_EQ(cell->tiles().size(), c.tiles.size());
        for (std::size_t i = 0; i < c.tiles.size(); ++i) {
            const auto& tile = cell->tiles()[i];
            const Rect frame = tile.tile->frame();
            EXPECT_NEAR(frame.minX(), c.tiles[i].minX(), 1e-9) << i;
            EXPECT_NEAR(frame.minY(), c.tiles[i].minY(), 1e-9) << i;
            EXPECT_NEAR(frame.width(), c.tiles[i].width(), 1e-9) << i;
            EXPECT_NEAR(frame.height(), c.tiles[i].height(), 1e-9) << i;
            EXPECT_NEAR(tile.picture->frame().width(), c.picture, 1e-9);
            EXPECT_NEAR(tile.picture->frame().height(), c.picture, 1e-9);
            EXPECT_NEAR(tile.picture->frame().minX(), c.pictureOrigin, 1e-9);
            // The badge is always a third of the tile's width, and the add button is always 26
            // wide.
            EXPECT_NEAR(tile.badge->frame().width(), frame.width() / 3, 1e-9);
            EXPECT_NEAR(tile.addToCart->frame().minX(), c.addButtonX, 1e-9);
            EXPECT_EQ(tile.addToCart->frame().width(), 26);
            // Everything of a tile stays inside it.
            for (const auto& view : tile.tile->subviews()) {
                EXPECT_LE(view->frame().maxY(), frame.height() + 1e-9) << view->className();
                EXPECT_LE(view->frame().maxX(), frame.width() + 1e-9) << view->className();
            }
        }
    }
}

TEST_F(GoodsRowCellTest, TapsReportTheTaggedButtonOnlyToALivingDelegate) {
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        recorder->calls.clear();
        auto cell = m.make(recorder);
        cell->setDataArray(goodsList(static_cast<std::size_t>(m.columns)));
        const auto& last = cell->tiles().back();
        // The first tile reports tag 4000, and the last column's add button reports its tag.
        // Neither call carries the "(another view)" suffix, so each event names its own button.
        EXPECT_TRUE(cell->tiles()[0].tile->tap());
        EXPECT_TRUE(last.addToCart->tap());
        const std::string prefix = std::string(m.name) == "Cell1"   ? "cell1"
                                   : std::string(m.name) == "Cell2" ? "cell2"
                                                                    : "collect";
        EXPECT_EQ(recorder->calls,
                  (std::vector<std::string>{prefix + " tile 4000",
                                            prefix + " add " + std::to_string(34000 + m.columns - 1)}));
    }
    // The delegate is given a recorder whose only other owner is released at the block's end. The
    // tap must still be handled with that recorder gone.
    auto cell = std::make_shared<vomo::QKO2OSellerHomeGoodsCell1>();
    {
        auto gone = std::make_shared<RowRecorder>();
        cell->delegate = gone;
    }
    cell->setDataArray(goodsList(2));
    EXPECT_TRUE(cell->tiles()[0].tile->tap());
}

TEST_F(GoodsRowCellTest, InitialAddButtonPicturesAndReuseIdentifiers) {
    // Cell2 starts with its own add picture, "ic_add_normal". The other two start with "添加normal",
    // the same picture a stocked goods gets later.
    EXPECT_EQ(backgroundName(*vomo::QKO2OSellerHomeGoodsCell1().tiles()[0].addToCart), "添加normal");
    EXPECT_EQ(backgroundName(*vomo::QKO2OSellerHomeGoodsCell2().tiles()[0].addToCart), "ic_add_normal");
    EXPECT_EQ(backgroundName(*vomo::QKO2OShopCollectVCCell().tiles()[0].addToCart), "添加normal");
    // A reuse identifier passed to the constructor is kept. Without one, the collection cell uses
    // its class name.
    EXPECT_EQ(vomo::QKO2OSellerHomeGoodsCell1("QKO2OSellerHomeGoodsCell22").reuseIdentifier(),
              "QKO2OSellerHomeGoodsCell22");
    EXPECT_EQ(vomo::QKO2OShopCollectVCCell().reuseIdentifier(), "QKO2OShopCollectVCCell");
}

}  // namespace
