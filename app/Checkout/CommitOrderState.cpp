/*
 * Shows the result of a committed order from the reply stored in dic, in a grouped table built in
 * code. loadView creates the table and registers both cell types. viewDidLoad makes this
 * controller the table's data source and delegate, and the destructor clears both. Section 0 holds
 * the remark cell and section 1 holds four title and value rows. The footer of section 1 carries
 * the pay button for online orders, and pushToPay chooses between the payment segue and the order
 * list. prepareForSegue hands the order number and amount to the payment screen.
 */
#include "app/Checkout/CommitOrderState.h"

#include "app/Checkout/CommitOrderStateCell1.h"
#include "app/Checkout/CommitOrderStateCell2.h"
#include "app/Checkout/SelectPayTypeTableVC.h"
#include "app/Models/OrderStateCodes.h"
#include "app/Models/Utils.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// This payment type code marks an online order, and only such an order gets the footer button.
constexpr long kOnlinePayment = 4;

}  // namespace

CommitOrderState::CommitOrderState() {
    setTitle("提交成功");
}

CommitOrderState::~CommitOrderState() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (payButton) {
        payButton->removeTarget(this);
    }
}

void CommitOrderState::loadView() {
    BWCustomViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    // The table fills the view and resizes with it.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    CommitOrderStateCell1::registerPrototype(*mTableView);
    CommitOrderStateCell2::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void CommitOrderState::viewDidLoad() {
    BWCustomViewController::viewDidLoad();
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
}

// Every field is read from the nested "obj" through this, except "orderTime", which is read from
// the top level of dic.
const nlohmann::json& CommitOrderState::objValue(const char* key) const {
    return foundation::valueForKey(foundation::dictionaryForKey(dic, "obj"), key);
}

bool CommitOrderState::paysOnline() const {
    return OrderStateCodes::code(objValue("paymentType")) == kOnlinePayment;
}

double CommitOrderState::amountDue() const {
    return foundation::doubleValue(objValue("feeTotal"));
}

long CommitOrderState::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

long CommitOrderState::numberOfRowsInSection(ui::TableView&, long section) {
    return section == 0 ? 1 : 4;
}

std::shared_ptr<ui::TableViewCell> CommitOrderState::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           IndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::static_pointer_cast<CommitOrderStateCell1>(
            tableView.dequeueReusableCellWithIdentifier(CommitOrderStateCell1::kReuseIdentifier, indexPath));
        const auto remark = foundation::stringValue(objValue("payRemark"));
        // The remark shows only when "payRemark" is a non-empty string. Otherwise the label is
        // emptied and hidden, so a reused cell does not keep an earlier remark.
        const bool shown = objValue("payRemark").is_string() && remark && !remark->empty();
        cell->alertSeckillLbl->setText(shown ? *remark : std::string());
        cell->alertSeckillLbl->setHidden(!shown);
        return cell;
    }
    auto cell = std::static_pointer_cast<CommitOrderStateCell2>(
        tableView.dequeueReusableCellWithIdentifier(CommitOrderStateCell2::kReuseIdentifier, indexPath));
    // The colour is reset to black on every call, because row 2 turns it red and cells are reused.
    cell->descLbl->textColor = Color::blackColor();
    switch (indexPath.row) {
        case 0:
            cell->titleLbl->setText("订单号:");
            cell->descLbl->setText(foundation::stringValue(objValue("orderNo")).value_or(""));
            break;
        case 1: {
            cell->titleLbl->setText("生成时间:");
            const auto& time = foundation::valueForKey(dic, "orderTime");
            // If the time is not a number, the value is left empty.
            cell->descLbl->setText(
                time.is_number()
                    ? foundation::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(time.get<double>())
                    : std::string());
            break;
        }
        case 2: {
            cell->titleLbl->setText("订单金额:");
            const auto& fee = objValue("feeTotal");
            // A missing feeTotal passes nullopt and lets the conversion decide what to show. A
            // present one is read through amountDue.
            cell->descLbl->setText("¥" + Utils::convertNumberToString(foundation::isPresent(fee)
                                                                          ? std::optional<double>(amountDue())
                                                                          : std::nullopt));
            cell->descLbl->textColor = Color::redColor();
            break;
        }
        default:
            // The default case is row 3, the payment type, shown as text for its code.
            cell->titleLbl->setText("支付方式:");
            cell->descLbl->setText(
                OrderStateCodes::paymentTypeText(OrderStateCodes::code(objValue("paymentType"))));
            break;
    }
    return cell;
}

double CommitOrderState::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    return indexPath.section == 0 ? 100 : 44;
}

double CommitOrderState::heightForHeaderInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

double CommitOrderState::heightForFooterInSection(ui::TableView&, long section) {
    // Section 0 gets 15 points under the notice. Section 1's footer is 70, which is 15 above the
    // 40-point button plus 15 below it.
    return section == 0 ? 15 : kButtonFooterHeight;
}

std::shared_ptr<ui::View> CommitOrderState::viewForFooterInSection(ui::TableView& tableView, long section) {
    // An offline order gets no footer, so it has no pay button.
    if (section == 0 || !paysOnline()) {
        return nullptr;
    }
    const double width = tableView.bounds().size.width;
    auto footer = ui::View::create(Rect{0, 0, width, kButtonFooterHeight});
    // The table can ask for the footer again, so the earlier button is disconnected before a new
    // one replaces it.
    if (payButton) {
        payButton->removeTarget(this);
    }
    payButton = Button::create(Button::ButtonType::Custom, Rect{25, 15, width - 50, 40});
    // The title is fixed when the footer is built, and pushToPay checks amountDue again at the
    // time of the tap.
    payButton->setTitle(amountDue() != 0 ? "去付款" : "到我的订单中查看", Control::Normal);
    payButton->setTitleColor(Color::whiteColor(), Control::Normal);
    payButton->titleLabel().font = ui::Font::systemFontOfSize(16);
    payButton->setBackgroundColor(Color::redColor());
    payButton->layer().cornerRadius = 4;
    // The handler holds the page weakly, so the button does not keep a popped page alive.
    std::weak_ptr<CommitOrderState> weakSelf = std::static_pointer_cast<CommitOrderState>(shared_from_this());
    payButton->addTarget(this, "pushToPay:", Control::TouchUpInside, [weakSelf](Control&) {
        if (auto self = weakSelf.lock()) {
            self->pushToPay();
        }
    });
    footer->addSubview(payButton);
    return footer;
}

void CommitOrderState::pushToPay() {
    // While an amount is due, the segue goes to the payment picker, which prepareForSegue fills
    // in.
    if (amountDue() != 0) {
        performSegueWithIdentifier("pushtoselectonlinepaytype", this);
        return;
    }
    // This holds the page, because resetting its navigation stack below can release it while this
    // method is still running.
    auto keep = shared_from_this();
    auto* navigation = navigationController();
    auto* tabs = tabBarController();
    auto file = ui::Storyboard::storyboardWithName("Fourth");
    // This switches to the last tab. If that tab is a navigation controller and the order list can
    // be built, the list is pushed onto it without animation.
    if (tabs != nullptr && file && !tabs->viewControllers().empty()) {
        auto orders = file->instantiateViewControllerWithIdentifier("MyOrdersVC");
        const long last = static_cast<long>(tabs->viewControllers().size()) - 1;
        auto lastTab = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().back());
        tabs->setSelectedIndex(last);
        if (lastTab && orders) {
            lastTab->pushViewController(orders, false);
        }
    }
    // The page's own stack is then cut back to its root screen alone.
    if (navigation != nullptr && !navigation->viewControllers().empty()) {
        navigation->setViewControllers({navigation->viewControllers().front()}, false);
    }
}

void CommitOrderState::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Only the online payment segue needs data handed over.
    if (segue.identifier() != "pushtoselectonlinepaytype") {
        return;
    }
    if (auto* payment = dynamic_cast<SelectPayTypeTableVC*>(segue.destinationViewController().get())) {
        payment->orderNo = foundation::stringValue(objValue("orderNo")).value_or("");
        payment->price = Utils::convertNumberToString(amountDue());
    }
}

}  // namespace vomo
