/*
 * Shows the fixed help questions as an accordion, with each question a section whose row 0 is its
 * title and whose optional row 1 is its answer. Each section's row count is kept as the string "1"
 * or "2" in `rowscount` and read back as an integer. A tap on a title flips the cell's arrow,
 * updates that count and inserts or deletes the answer row. Answer rows are sized by measuring
 * their text at a fixed width, the same way in the cell and in the height callback.
 */
#include "app/Common/HelpVC.h"

#include "app/Common/HelpTableCell.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;

namespace {

const Color kSelectedBlue = Color::colorWithRGB255(57, 165, 221, 0.8);
const platform::ui::Font kAnswerFont = platform::ui::Font::fontWithName("Helvetica", 14);
constexpr double kTitleHeight = 70;
constexpr double kAnswerWidth = 278;

std::shared_ptr<View> plainBackground(const Color& color) {
    auto view = View::create(Rect(0, 0, 320, 60));
    view->setBackgroundColor(color);
    return view;
}

struct Question {
    const char* name;
    const char* detail;
};

const Question kQuestions[] = {
    {"1、什么是二维码？", "二维码是用黑白相间的小方块记录信息的图形，手机摄像头扫一扫就能读出其中的内容。"},
    {"2、如何扫描二维码？",
     "打开扫鉴通客户端的扫描页面，把手机摄像头对准商品上的二维码，保持稳定，识别成功后会自动显示结果。"},
    {"3、扫鉴通支持哪些商品防伪？",
     "凡是印有扫鉴通防伪二维码的商品都可以查验，包括食品、酒水、化妆品和日用品等。"},
    {"4、扫鉴通客户端如何辨别商品的真假？",
     "每件商品的二维码都是唯一的。扫描后客户端向服务器查询这个码的出厂记录和被扫描的次数，记录不符或多次被扫"
     "描的商品需要当心。"},
    {"5、扫鉴通注册会员有哪些权利？",
     "注册会员可以保存查验记录、累积积分、参加会员活动，并优先收到商品召回等提醒。"},
    {"6、使用扫鉴通客户端会收费吗？", "客户端和查验服务都是免费的，使用时只产生手机的上网流量费用。"},
    {"7、积分有什么好处，如何获得积分？",
     "每次成功查验正品、完善个人资料或参加活动都可以获得积分，积分可以用来兑换礼品。"},
    {"8、如何使用积分兑换礼品？",
     "进入会员中心的积分商城，选择想要的礼品并确认兑换，礼品会寄到您填写的地址。"},
};

}  // namespace

std::shared_ptr<HelpVC> HelpVC::make() {
    return std::make_shared<HelpVC>();
}

// The identifier and the push segue each make a fresh controller every time they are used.
void HelpVC::registerIn(platform::ui::Storyboard& file) {
    file.registerViewController(kIdentifier, [](platform::ui::Storyboard&) { return make(); });
    file.registerSegue(kSegue, platform::ui::Storyboard::SegueKind::Push,
                       [](platform::ui::Storyboard&) { return make(); });
}

// Clears the table's data source and delegate so the table calls nothing on this controller once
// it is gone.
HelpVC::~HelpVC() {
    if (myTableView) {
        myTableView->setDataSource(nullptr);
        myTableView->setDelegate(nullptr);
    }
}

void HelpVC::loadView() {
    const Rect screen = platform::ui::Screen::mainScreen().bounds();
    auto root = View::create(screen);
    root->setBackgroundColor(Color::whiteColor());
    myTableView = TableView::create(Rect(0, 0, screen.width(), screen.height()));
    myTableView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    myTableView->registerPrototype(HelpTableCell::kIdentifier,
                                   [](const std::string&) { return std::make_shared<HelpTableCell>(); });
    myTableView->setDataSource(this);
    myTableView->setDelegate(this);
    root->addSubview(myTableView);
    setView(root);
}

void HelpVC::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("帮助");
    // Every question starts as one section with a single row, that is, closed. The data must be
    // filled before `reloadData`, which asks for the counts.
    for (const Question& question : kQuestions) {
        createanticounterfeitData(question.name, question.detail);
        rowscount.emplace_back("1");
    }
    myTableView->reloadData();
}

// Each call adds one section: an empty entry in `anticounterfeitSections` and a single row
// dictionary holding the title and the answer.
void HelpVC::createanticounterfeitData(const std::string& title, const std::string& detail) {
    anticounterfeitSections.emplace_back();
    anticounterfeitData.push_back({{{"name", title}, {"detail", detail}}});
}

// Throws for a section outside the data (through `at`); a section with no rows or no "detail"
// gives an empty answer.
std::string HelpVC::detailOf(long section) const {
    const auto& rows = anticounterfeitData.at(static_cast<std::size_t>(section));
    if (rows.empty())
        return {};
    auto found = rows.front().find("detail");
    return found == rows.front().end() ? std::string() : found->second;
}

long HelpVC::numberOfSectionsInTableView(TableView&) {
    return static_cast<long>(anticounterfeitData.size());
}

// Sections outside `rowscount` report no rows.
long HelpVC::numberOfRowsInSection(TableView&, long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= rowscount.size())
        return 0;
    return static_cast<long>(
        platform::foundation::integerValue(rowscount[static_cast<std::size_t>(section)]));
}

std::shared_ptr<TableViewCell> HelpVC::cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    // The arrow is set from `rowscount` on every call, so a reused cell shows its own section's
    // state and not that of the row it last showed.
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<HelpTableCell>(
            tableView.dequeueReusableCellWithIdentifier(HelpTableCell::kIdentifier, indexPath));
        if (!cell)
            cell = std::make_shared<HelpTableCell>();
        const auto& rows = anticounterfeitData.at(section);
        cell->labeltitle->setText(rows.empty() ? std::string() : rows.front().at("name"));
        if (platform::foundation::integerValue(rowscount.at(section)) >= 2)
            cell->setOpen();
        else
            cell->setClosed();
        cell->selectedBackgroundView = plainBackground(kSelectedBlue);
        return cell;
    }
    static const std::string kAnswerIdentifier = "Cell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(kAnswerIdentifier);
    if (!cell)
        cell = TableViewCell::create(TableViewCell::Style::Default, kAnswerIdentifier);
    auto& label = cell->textLabel();
    label.setText(detailOf(indexPath.section));
    label.font = kAnswerFont;
    label.lineBreakMode = platform::ui::LineBreakMode::WordWrapping;
    label.numberOfLines = 0;
    label.setBackgroundColor(Color::clearColor());
    cell->backgroundView = plainBackground(Color::colorWithRGB255(228, 228, 228));
    cell->selectedBackgroundView = plainBackground(kSelectedBlue);
    // The answer is measured at 278 wide with unlimited height and placed 15 from the top.
    // `heightForRowAtIndexPath` measures the same text the same way and adds 30, which leaves 15
    // below it as well.
    const Rect measured = platform::ui::TextMetric::boundingRectWithSize(
        label.text(), {kAnswerWidth, platform::ui::TextMetric::kUnlimited}, kAnswerFont);
    label.setFrame(Rect(10, 15, measured.width(), measured.height()));
    return cell;
}

double HelpVC::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    if (indexPath.row == 0)
        return kTitleHeight;
    const Rect measured = platform::ui::TextMetric::boundingRectWithSize(
        detailOf(indexPath.section), {kAnswerWidth, platform::ui::TextMetric::kUnlimited}, kAnswerFont);
    return measured.height() + 30;
}

void HelpVC::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    // The open state is read from the visible cell, and when the table returns no cell for the row
    // nothing toggles. `rowscount` changes before the insert or delete, so the section's count
    // already matches the row that is added or removed.
    if (indexPath.row == 0 && section < rowscount.size()) {
        auto cell = std::dynamic_pointer_cast<HelpTableCell>(tableView.cellForRowAtIndexPath(indexPath));
        const IndexPath answer{indexPath.section, 1};
        if (cell && cell->isOpen) {
            cell->setClosed();
            rowscount[section] = "1";
            tableView.deleteRowsAtIndexPaths({answer}, TableView::RowAnimation::Top);
        } else if (cell) {
            cell->setOpen();
            rowscount[section] = "2";
            tableView.insertRowsAtIndexPaths({answer}, TableView::RowAnimation::Top);
        }
    }
    // The tap highlight is cleared in every case, including taps on answer rows.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
