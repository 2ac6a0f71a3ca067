#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/GoodsModel.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class ImageView;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

class LPLabel;

/// The goods rows of the shop pages: up to two or three goods side by side, each a tappable tile with its
/// picture, corner badge, name, prices and add-to-cart button. Owners find the tapped goods by the tags of
/// the tile (4000 + column) and of its add-to-cart button (34000 + column); every other view of a tile is
/// tagged by its kind's base plus the column too. The three members (`QKO2OSellerHomeGoodsCell1`,
/// `QKO2OSellerHomeGoodsCell2`, `QKO2OShopCollectVCCell`) differ only by their `Member` table and by the
/// delegate they report to. Every tile is built when the cell is made, laid out for the screen's width
/// then; nothing is loaded and no request is sent.
class GoodsRowCell : public platform::ui::TableViewCell {
  public:
    static constexpr long kTileTag = 4000;
    static constexpr long kPictureTag = 9000;
    static constexpr long kBadgeTag = 14000;
    static constexpr long kNameTag = 19000;
    static constexpr long kBandTag = 19900;
    static constexpr long kAdwordFrameTag = 500;
    static constexpr long kAdwordTag = 20000;
    static constexpr long kMarketPriceTag = 24000;
    static constexpr long kPriceTag = 29000;
    static constexpr long kAddToCartTag = 34000;
    /// The widest adword; a longer one is cut together with its frame.
    static constexpr double kMaxAdwordWidth = 110;

    /// How the name of a goods shows.
    enum class NameStyle {
        /// "  name" under the picture, wrapping over up to 40 points.
        Below,
        /// "  name" on one line over a dark band across the picture's bottom edge (the band only with a
        /// `productName`), with the adword under it.
        Caption,
        /// `productName` as it is, on a half-transparent black band across the picture's bottom edge.
        Band,
    };

    /// What tells the members apart; W is the screen width.
    struct Member {
        long columns;
        /// Tile width: (W − `widthReduction`) / `columns`.
        double widthReduction;
        /// Left edge of column i: `firstLeft` + i × (tile width + `spacing`).
        double firstLeft;
        double spacing;
        double tileTop;
        /// Tile height: `heightPerWidth` × W + `heightPerTile` × tile width + `heightExtra`.
        double heightPerWidth;
        double heightPerTile;
        double heightExtra;
        /// The picture is a square of (tile width − 2 × inset) at (inset, inset).
        double pictureInset;
        NameStyle nameStyle;
        /// 0: no struck-through market price.
        double marketPriceFontSize;
        bool boldPrice;
        /// Whether the two decimals of the price are set as small as the "¥".
        bool smallDecimals;
        /// The add-to-cart button's left edge is the tile width less this.
        double addButtonFromRight;
        const char* addButtonImage;
    };

    GoodsRowCell(std::string reuseIdentifier, const Member& member);
    ~GoodsRowCell() override;

    /// The goods of the row, as given.
    std::vector<std::shared_ptr<GoodsModel>> dataArray;
    /// Keeps the goods and redraws every tile; goods beyond the row's capacity are not shown.
    void setDataArray(std::vector<std::shared_ptr<GoodsModel>> goods);

    const Member& member() const { return member_; }
    long capacity() const { return member_.columns; }
    /// The tile width and frame of column `column` for screen width `screenWidth`.
    static double tileWidth(const Member& member, double screenWidth);
    static platform::ui::Rect tileFrame(const Member& member, double screenWidth, long column);

    /// The views of one tile.
    struct Tile {
        std::shared_ptr<platform::ui::Button> tile;
        std::shared_ptr<platform::ui::ImageView> picture;
        std::shared_ptr<platform::ui::ImageView> badge;
        std::shared_ptr<platform::ui::Label> name;
        std::shared_ptr<platform::ui::View> band;
        std::shared_ptr<platform::ui::ImageView> adwordFrame;
        std::shared_ptr<platform::ui::Label> adword;
        std::shared_ptr<LPLabel> marketPrice;
        std::shared_ptr<platform::ui::Label> price;
        std::shared_ptr<platform::ui::Button> addToCart;
    };
    const std::vector<Tile>& tiles() const { return tiles_; }

    /// The badge picture of a goods' `tag` "type" (a number or a text holding one); empty for none.
    static std::string badgeImageName(const GoodsModel& goods);

  protected:
    /// A tile was tapped (touch-up inside); members pass it to their delegate.
    virtual void tileTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) = 0;
    /// An add-to-cart button was tapped, also when the goods is out of stock.
    virtual void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) = 0;

  private:
    void buildTile(long column);
    void fillTile(Tile& tile, const GoodsModel& goods);
    void fillAdword(Tile& tile, const std::string& adword);

    Member member_;
    double tileWidth_;
    std::vector<Tile> tiles_;
};

}  // namespace vomo
