/*
 * Runs the driver's text commands against the app's simulated screen: taps, list rows, typing, web
 * forms and links, navigation, list drags, alerts, the passing of time, and the answers that the
 * payment, share and location services will give. execute picks a method by command name. Most
 * methods that act on the screen retry inside settler_.waitFor until patience_ runs out, because
 * the target may appear only after loading or animating. done then settles the screen after a
 * success, so the next command sees its effect. A failure is an Outcome with ok false and a
 * message. sms keeps a six-digit code that later type and fill commands put in place of {sms}.
 */
#include "tools/vomo/AppCommands.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/ScreenChrome.h"
#include "platform/services/AlipayService.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/services/ShareService.h"
#include "platform/services/UnionPayService.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tools/vomo/BenchPage.h"

namespace vomo::tools {

namespace ui = platform::ui;
using ui::ScreenDriver;
using ui::View;

namespace {

using Outcome = CommandExecutor::Outcome;

Outcome failed(std::string message) {
    Outcome outcome;
    outcome.ok = false;
    outcome.message = std::move(message);
    return outcome;
}

// The whole text must be a base-10 integer: "12" gives 12, while "12a" and "" give nothing. A
// value out of range comes back clamped by strtol.
std::optional<long> number(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return value;
}

/// `#12` names the view tagged 12.
std::optional<long> tagOf(const std::string& target) {
    // "#" alone is too short, and "#x" fails in number, so neither names a tag.
    if (target.size() < 2 || target[0] != '#')
        return std::nullopt;
    return number(target.substr(1));
}

bool isTextInput(const View& view) {
    return dynamic_cast<const ui::TextField*>(&view) || dynamic_cast<const ui::TextView*>(&view) ||
           dynamic_cast<const ui::SearchBar*>(&view);
}

std::string placeholderOf(const View& view) {
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view))
        return field->placeholder;
    if (const auto* bar = dynamic_cast<const ui::SearchBar*>(&view))
        return bar->placeholder;
    return {};
}

/// Whether `view` is a picture loaded from `name`: its whole address, or the address's last part (a
/// banner's "b2.jpg"), which does not change with the back end's port.
bool showsPicture(const View& view, const std::string& name) {
    const auto* image = dynamic_cast<const ui::ImageView*>(&view);
    // An empty name or an empty address never matches. Otherwise every picture without an address
    // would answer to "".
    if (image == nullptr || name.empty() || image->imageAddress.empty())
        return false;
    const std::string& address = image->imageAddress;
    return address == name || (address.size() > name.size() && address.ends_with(name) &&
                               address[address.size() - name.size() - 1] == '/');
}

/// Whether the shopper would call `view` by `name`: its text, accessibility name, placeholder or picture.
bool calledBy(const View& view, const std::string& name) {
    // The placeholder is compared only for a non-empty name, so fields without a placeholder do
    // not all answer to "".
    return view.displayText() == name || view.accessibilityLabel == name ||
           view.accessibilityIdentifier == name || (!name.empty() && placeholderOf(view) == name) ||
           showsPicture(view, name);
}

/// The control on the bar over the keyboard (the editing field's accessory bar) that shows `target`, or
/// null. The bar is not among the window's views: the platform shows it above the keyboard.
ui::Control* keyboardBarControl(const std::string& target) {
    View* bar = platform::render::ScreenChrome::inputAccessoryView();
    // The bar counts only while it is shown and the keyboard is up.
    if (bar == nullptr || bar->isHidden() || !platform::render::ScreenChrome::keyboardFrame())
        return nullptr;
    std::vector<View*> found;
    // Hidden views are skipped together with their subviews. Matches are gathered depth first,
    // parents before children and earlier siblings before later ones, so later entries lie in
    // front.
    std::function<void(View&)> collect = [&](View& v) {
        if (v.isHidden())
            return;
        if (calledBy(v, target))
            found.push_back(&v);
        for (auto& sub : v.subviews())
            collect(*sub);
    };
    collect(*bar);
    // Front-most first; a label on a button hands the tap to the button.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // Climbs from the match to the nearest Control and stops at the bar itself, so a control
        // outside the bar is never returned.
        for (View* v = *it; v != nullptr; v = v == bar ? nullptr : v->superview()) {
            if (auto* control = dynamic_cast<ui::Control*>(v))
                return control;
        }
    }
    return nullptr;
}

ui::TabBarController* tabBar() {
    auto window = ScreenDriver::window();
    // A tab bar counts only when it is the window's root controller and is shown. Tab bars nested
    // deeper are not found.
    auto* tabs = window ? dynamic_cast<ui::TabBarController*>(window->rootViewController().get()) : nullptr;
    return tabs != nullptr && tabs->isShown() ? tabs : nullptr;
}

/// The front-most list on screen: a table, else a collection, else any scroll view.
ui::ScrollView* frontList() {
    // A table wins over a collection even when both are on screen. Any other scroll view comes
    // last.
    if (auto* table =
            ScreenDriver::findView([](const View& v) { return dynamic_cast<const ui::TableView*>(&v); }))
        return dynamic_cast<ui::ScrollView*>(table);
    if (auto* grid =
            ScreenDriver::findView([](const View& v) { return dynamic_cast<const ui::CollectionView*>(&v); }))
        return dynamic_cast<ui::ScrollView*>(grid);
    return dynamic_cast<ui::ScrollView*>(
        ScreenDriver::findView([](const View& v) { return dynamic_cast<const ui::ScrollView*>(&v); }));
}

// Joins words[from..] with single blanks: {"New", "arrivals"} gives "New arrivals". A from past
// the end gives "".
std::string joined(const std::vector<std::string>& words, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i)
        out += (i > from ? " " : "") + words[i];
    return out;
}

}  // namespace

std::string AppCommands::help() {
    return "Commands (a word with blanks goes in double quotes; \\n in quotes is the return key):\n"
           "  tap TEXT | tap #TAG     tap what shows TEXT (a button, cell, bar item, tab, alert button, or\n"
           "                          a link or button of the web page), or has it as accessibility name\n"
           "                          or placeholder, or a picture loaded from TEXT (its address or file\n"
           "                          name), or a button of the bar over the keyboard, or a row of a\n"
           "                          picker on screen (the wheel turns to it); #TAG: by tag\n"
           "  row [SECTION] ROW       pick a row of the list on screen (from 0)\n"
           "  type [FIELD] TEXT       type into FIELD (placeholder, name, text or #TAG); without FIELD into\n"
           "                          the field being edited\n"
           "  fill NAME VALUE         fill a field of the web page's form\n"
           "  submit [BUTTON]         submit the web page's form (BUTTON picks the form)\n"
           "  link TEXT               follow a link of the web page\n"
           "  back                    go back (back button, close item, edge swipe, a menu's backdrop)\n"
           "  tab INDEX|TITLE         switch tab (0 to 3, or its title); the tab shown goes back to its\n"
           "                          first screen\n"
           "  scene FILE IDENTIFIER   push the screen IDENTIFIER of interface file FILE (e.g. First) onto\n"
           "                          the current tab's stack, for a scene no screen of the app opens\n"
           "  pull                    pull the list on screen down to refresh it\n"
           "  more                    drag the list on screen to its end to load more\n"
           "  alert BUTTON|INDEX      answer the alert on screen\n"
           "  wait SECONDS            let time pass\n"
           "  see TEXT                check that TEXT is on screen or in the last mall printout\n"
           "  pay success|cancel|fail the outcome of later payments (success at start)\n"
           "  share success|fail      the outcome of later shares (success at start)\n"
           "  location allow|deny|off|fail\n"
           "                          what the phone answers when the app next asks to locate it: allow\n"
           "                          (at start), deny the permission, location services off, or the map\n"
           "                          service finds no fix\n"
           "  sms MOBILE              print the last text the back end sent to MOBILE; {sms} in a later\n"
           "                          fill or type stands for its code\n"
           "  bench NAME [ARGS]       a page of the driver's own with one mall control and what it tells\n"
           "                          its owner: QKB2CCustomStepper, QKB2CRatingBar WIDTHxHEIGHT|nib,\n"
           "                          QKB2CCustomToolbar TYPE [AMOUNT]; back closes it\n"
           "  show                    print the screen\n"
           "  shot FILE.png           save a picture of the screen\n"
           "  frames N                draw the screen N times and print the median time of a frame\n"
           "  relaunch                end the app and start it again, keeping its data\n"
           "  help                    this list\n" +
           MallCommand::help() + "  quit                    end\n";
}

std::string AppCommands::screen() {
    return ScreenDriver::dump() + web_.describe();
}

Outcome AppCommands::execute(const Command& command) {
    const auto& name = command.name;
    const auto& args = command.args;
    auto usage = [&](const char* form) { return failed(std::string("usage: ") + form); };
    // The arguments are joined, so an unquoted tap New arrivals taps "New arrivals".
    if (name == "tap")
        return args.empty() ? usage("tap TEXT|#TAG") : tap(joined(args));
    if (name == "row")
        return row(command);
    if (name == "type")
        return type(command);
    if (name == "fill")
        return fill(command);
    if (name == "submit")
        return submit(command);
    if (name == "link")
        return args.empty() ? usage("link TEXT") : link(joined(args));
    if (name == "back")
        return back();
    if (name == "tab")
        return args.size() != 1 ? usage("tab INDEX|TITLE") : tab(args[0]);
    if (name == "scene")
        return args.size() != 2 ? usage("scene FILE IDENTIFIER") : scene(args[0], args[1]);
    // Both words go to drag, which pulls to refresh for "pull" and drags to the footer for "more".
    if (name == "pull" || name == "more")
        return drag(name == "pull");
    if (name == "alert")
        return args.empty() ? usage("alert BUTTON|INDEX") : alert(joined(args));
    if (name == "wait")
        return args.size() != 1 ? usage("wait SECONDS") : wait(args[0]);
    if (name == "see")
        return args.empty() ? usage("see TEXT") : see(joined(args));
    if (name == "mall")
        return mall_.run(command, settler_, patience_);
    if (name == "pay")
        return args.size() != 1 ? usage("pay success|cancel|fail") : pay(args[0]);
    if (name == "share")
        return args.size() != 1 ? usage("share success|fail") : share(args[0]);
    if (name == "location")
        return args.size() != 1 ? usage("location allow|deny|off|fail") : location(args[0]);
    if (name == "sms")
        return args.size() != 1 ? usage("sms MOBILE") : sms(args[0]);
    if (name == "bench") {
        // present returns an error text or nothing. On success done settles the screen before the
        // page is used.
        auto error = BenchPage::present(args);
        return done(!error, error.value_or(""));
    }
    Outcome outcome;
    if (name == "show") {
        // Settles first, so the screen printed afterwards shows the state after the last command's
        // effects.
        settler_.settle();
        outcome.showScreen = true;
    } else if (name == "help") {
        outcome.message = help();
    } else if (name == "quit" || name == "exit") {
        outcome.then = Outcome::Then::Quit;
    } else if (name == "relaunch") {
        outcome.then = Outcome::Then::Relaunch;
    } else {
        return failed("unknown command \"" + name + "\" (help lists them)");
    }
    return outcome;
}

Outcome AppCommands::sms(const std::string& mobile) {
    // smsReader_ is empty unless a reader was supplied, and then the command fails without
    // touching the stored code.
    if (!smsReader_)
        return failed("texts can be read only from the sample back end in this process");
    auto text = smsReader_(mobile);
    if (!text)
        return failed("no text was sent to " + mobile);
    // The code is the first run of six digits, as the shopper picks it out of the text.
    smsCode_.clear();
    std::size_t run = 0;
    // i runs one past the end, so a run that ends the text is still checked; the read of text[i]
    // is skipped there. Only a run of exactly six counts: in "123456789 or 654321" the nine-digit
    // run is reset and 654321 is taken.
    for (std::size_t i = 0; i <= text->size(); ++i) {
        if (i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9') {
            ++run;
            continue;
        }
        if (run == 6) {
            smsCode_ = text->substr(i - 6, 6);
            break;
        }
        run = 0;
    }
    Outcome outcome;
    // The whole text is shown even when no six-digit run was found.
    outcome.message = mobile + ": " + *text;
    return outcome;
}

std::string AppCommands::withSmsCode(std::string value) const {
    const std::string mark = "{sms}";
    // The search resumes after the inserted code. Example: "{sms}-{sms}" with the code 654321
    // becomes "654321-654321". An empty code simply deletes each mark.
    for (auto at = value.find(mark); at != std::string::npos; at = value.find(mark, at + smsCode_.size()))
        value.replace(at, mark.size(), smsCode_);
    return value;
}

// Only a success settles the screen. A failure returns at once with its message.
Outcome AppCommands::done(bool worked, const std::string& failure) {
    if (!worked)
        return failed(failure);
    settler_.settle();
    return Outcome{};
}

Outcome AppCommands::tap(const std::string& target) {
    // Absent: nothing shows the target. Blocked: an alert is up without that button. Refused: a
    // match exists but took no tap. Done: a tap landed.
    enum class Try { Absent, Blocked, Refused, Done };
    auto attempt = [&]() -> Try {
        if (auto front = ui::AlertView::frontAlert()) {
            // While an alert is up, only its buttons take taps.
            for (long i = 0; i < front->numberOfButtons(); ++i) {
                if (front->buttonTitleAtIndex(i) == target)
                    return front->tapButtonAtIndex(i) ? Try::Done : Try::Refused;
            }
            // Nothing behind an alert may be tapped, even if it shows the target.
            return Try::Blocked;
        }
        // The bar over the keyboard is in front of every view of the window.
        if (auto* control = keyboardBarControl(target))
            return control->tap() ? Try::Done : Try::Refused;
        std::vector<View*> views;
        // A "#12" target looks up only the view tagged 12; any other target looks by calledBy.
        if (auto tag = tagOf(target)) {
            if (View* v = ScreenDriver::findViewByTag(*tag))
                views.push_back(v);
        } else {
            views = ScreenDriver::findViews([&](const View& v) { return calledBy(v, target); });
        }
        // Held, since bringing one into view runs the lists' scroll handlers.
        std::vector<std::shared_ptr<View>> held;
        for (View* v : views)
            held.push_back(std::static_pointer_cast<View>(v->shared_from_this()));
        // Front-most first; a label over a button hands the tap on to the next one that takes it. A finger
        // first brings what it taps into view, so a picture after the tap shows what was touched.
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            ScreenDriver::scrollIntoView(it->get());
            if (ScreenDriver::tap(it->get()))
                return Try::Done;
        }
        // Tried in order after the window's views: bar items, picker rows, tab titles, and then
        // the web page's buttons and links.
        if (ScreenDriver::tapBarButtonItem(target))
            return Try::Done;
        // A row of a picker on screen: the finger turns the wheel to it.
        if (ScreenDriver::spinPickerToRow(target))
            return Try::Done;
        if (auto* tabs = tabBar()) {
            const auto& controllers = tabs->viewControllers();
            for (std::size_t i = 0; i < controllers.size(); ++i) {
                if (controllers[i]->tabBarItem().title == target)
                    return ScreenDriver::switchTab(static_cast<long>(i)) ? Try::Done : Try::Refused;
            }
        }
        // Then the links and buttons of the web page on screen.
        if (auto* web = WebPageDriver::frontWebView(); web != nullptr && !web->isLoading()) {
            for (const auto& field : web->formFields()) {
                // Only a button or submit input inside a form counts. submit returns an error
                // text, so a value there means Refused.
                if (field.form >= 0 && field.value == target &&
                    (field.tag == "button" || field.type == "submit"))
                    return web_.submit(target) ? Try::Refused : Try::Done;
            }
            for (const auto& link : web->links()) {
                if (link.text == target)
                    return web_.follow(target) ? Try::Refused : Try::Done;
            }
        }
        // Refused when views matched but none took the tap, and Absent when nothing matched, even
        // if a later source refused.
        return views.empty() ? Try::Absent : Try::Refused;
    };
    Try last = Try::Absent;
    // The attempt repeats until it returns Done or patience_ runs out. last keeps the outcome of
    // the final try and picks the failure message.
    settler_.waitFor(
        [&] {
            last = attempt();
            // Not among the rows built: the shopper scrolls the lists looking for it.
            if (last == Try::Absent && !ui::AlertView::frontAlert() && ScreenDriver::scrollListsUntil([&] {
                    return !ScreenDriver::findViews([&](const View& v) {
                                return calledBy(v, target);
                            }).empty();
                }))
                last = attempt();
            return last == Try::Done;
        },
        patience_);
    const std::string why = last == Try::Refused   ? "\"" + target + "\" is on screen but takes no tap"
                            : last == Try::Blocked ? "an alert is up and has no button \"" + target + "\""
                                                   : "nothing on screen shows \"" + target + "\"";
    return done(last == Try::Done, why);
}

Outcome AppCommands::row(const Command& command) {
    const auto& args = command.args;
    // One argument is the row in section 0. Two are section and row. Any other count leaves row
    // empty and ends in the usage message.
    std::optional<long> section = 0;
    std::optional<long> row;
    if (args.size() == 1) {
        row = number(args[0]);
    } else if (args.size() == 2) {
        section = number(args[0]);
        row = number(args[1]);
    }
    if (!section || !row || *section < 0 || *row < 0)
        return failed("usage: row [SECTION] ROW (numbers from 0)");
    ui::TableView* table = nullptr;
    const ui::IndexPath path{*section, *row};
    // Waits until a table has the row, because rows may still be loading. table keeps the last
    // table seen.
    settler_.waitFor(
        [&] {
            table = dynamic_cast<ui::TableView*>(
                ScreenDriver::findView([](const View& v) { return dynamic_cast<const ui::TableView*>(&v); }));
            return table != nullptr && path.section < table->numberOfSections() &&
                   path.row < table->numberOfRowsInSection(path.section);
        },
        patience_);
    if (table == nullptr)
        return failed("no list on screen");
    // Checked again, since the wait may have run out with a table that is too short.
    if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section))
        return failed("the list has no row " + path.describe());
    // The row may not be built: the list scrolls to it first, then shows it clear of the bars.
    table->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::None, false);
    if (auto cell = table->cellForRowAtIndexPath(path))
        ScreenDriver::scrollIntoView(cell.get());
    return done(ScreenDriver::tapRow(table, path), "row " + path.describe() + " takes no tap");
}

Outcome AppCommands::type(const Command& command) {
    const auto& args = command.args;
    if (args.empty() || args.size() > 2)
        return failed("usage: type [FIELD] TEXT");
    // The text is always the last argument, with {sms} replaced by the stored code.
    const std::string text = withSmsCode(args.back());
    if (args.size() == 1) {
        // With one argument the text goes to the current first responder, but only if it is a text
        // field, text view or search bar.
        auto* editing = dynamic_cast<View*>(ui::Responder::currentFirstResponder());
        if (editing == nullptr || !isTextInput(*editing))
            return failed("no field is being edited: name the field");
        return done(ScreenDriver::typeInto(editing, text), "the field being edited takes no typing");
    }
    const std::string& name = args[0];
    View* field = nullptr;
    settler_.waitFor(
        [&] {
            auto tag = tagOf(name);
            auto look = [&] {
                field = ScreenDriver::findView([&](const View& v) {
                    // A "#TAG" name matches only by tag. Any other name matches text,
                    // accessibility name, placeholder or picture, and only among text inputs.
                    return isTextInput(v) && (tag ? v.tag == *tag : calledBy(v, name));
                });
                return field != nullptr;
            };
            // Scrolls the lists until look finds the field, so a field below the visible rows can
            // be typed into.
            return ScreenDriver::scrollListsUntil(look);
        },
        patience_);
    if (field == nullptr)
        return failed("no field \"" + name + "\" on screen");
    return done(ScreenDriver::typeInto(field, text), "the field \"" + name + "\" takes no typing");
}

Outcome AppCommands::fill(const Command& command) {
    if (command.args.size() != 2)
        return failed("usage: fill NAME VALUE");
    auto error = onLoadedPage([&] { return web_.fill(command.args[0], withSmsCode(command.args[1])); });
    // Unlike submit and link, a successful fill returns without settling the screen.
    return error ? failed(*error) : Outcome{};
}

Outcome AppCommands::submit(const Command& command) {
    auto error = onLoadedPage([&] { return web_.submit(joined(command.args)); });
    return done(!error, error.value_or(""));
}

Outcome AppCommands::link(const std::string& text) {
    auto error = onLoadedPage([&] { return web_.follow(text); });
    return done(!error, error.value_or(""));
}

// Retries act until a web page is in front and loaded and act returns no error. The error from the
// last try is returned, and no error means act succeeded.
std::optional<std::string> AppCommands::onLoadedPage(const std::function<std::optional<std::string>()>& act) {
    std::optional<std::string> error;
    settler_.waitFor(
        [&] {
            auto* web = WebPageDriver::frontWebView();
            if (web == nullptr || web->isLoading()) {
                // Recorded each round, so a timeout reports why the page never became usable.
                error = web == nullptr ? "no web page on screen" : "the web page is still loading";
                return false;
            }
            error = act();
            return !error;
        },
        patience_);
    return error;
}

Outcome AppCommands::back() {
    bool went = false;
    settler_.waitFor(
        [&] {
            // goBack is tried again on each round until it succeeds, since a way back may appear
            // only once a transition ends.
            went = ScreenDriver::goBack();
            return went;
        },
        patience_);
    return done(went, "there is no way back on this screen");
}

Outcome AppCommands::tab(const std::string& which) {
    auto* tabs = tabBar();
    if (tabs == nullptr) {
        // Waits only when no tab bar is shown now. It may stay null after patience_ runs out.
        settler_.waitFor([] { return tabBar() != nullptr; }, patience_);
        tabs = tabBar();
    }
    if (tabs == nullptr)
        return failed("no tab bar on screen");
    // A number is taken as an index first, and titles are searched only when the text is not a
    // number. A tab titled "2" therefore cannot be chosen by its title, and switchTab decides
    // whether the index is in range.
    std::optional<long> index = number(which);
    const auto& controllers = tabs->viewControllers();
    for (std::size_t i = 0; !index && i < controllers.size(); ++i) {
        if (controllers[i]->tabBarItem().title == which)
            index = static_cast<long>(i);
    }
    if (!index)
        return failed("no tab \"" + which + "\" (tabs: " + tabs->describeTabs() + ")");
    return done(ScreenDriver::switchTab(*index), "tab " + which + " cannot be chosen now");
}

Outcome AppCommands::scene(const std::string& file, const std::string& identifier) {
    auto* tabs = tabBar();
    if (tabs == nullptr) {
        settler_.waitFor([] { return tabBar() != nullptr; }, patience_);
        tabs = tabBar();
    }
    if (tabs == nullptr)
        return failed("no tab bar on screen");
    // Pushes only onto the selected tab's navigation stack. A tab whose root is no stack is
    // refused.
    auto* stack = dynamic_cast<ui::NavigationController*>(tabs->selectedViewController().get());
    if (stack == nullptr)
        return failed("the current tab has no stack to push onto");
    auto storyboard = ui::Storyboard::storyboardWithName(file);
    if (!storyboard)
        return failed("no interface file \"" + file + "\"");
    auto screen = storyboard->instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return failed("no scene \"" + identifier + "\" in interface file \"" + file + "\"");
    // A navigation controller cannot be pushed onto another stack, so such a scene is refused
    // before the push.
    if (dynamic_cast<ui::NavigationController*>(screen.get()) != nullptr)
        return failed("\"" + identifier + "\" is a navigation stack of its own and cannot be pushed");
    stack->pushViewController(screen, true);
    return done(true, "");
}

Outcome AppCommands::drag(bool pull) {
    ui::ScrollView* list = nullptr;
    settler_.waitFor(
        [&] {
            // Waits for any list, a table first, then a collection, then another scroll view.
            list = frontList();
            return list != nullptr;
        },
        patience_);
    if (list == nullptr)
        return failed("no list on screen");
    const bool dragged = pull ? ScreenDriver::pullDown(list) : ScreenDriver::showFooter(list);
    return done(dragged, "the list cannot be dragged now");
}

Outcome AppCommands::alert(const std::string& button) {
    settler_.waitFor([] { return ui::AlertView::frontAlert() != nullptr; }, patience_);
    auto front = ui::AlertView::frontAlert();
    if (!front)
        return failed("no alert on screen");
    auto index = number(button);
    // A numeric answer is an index ("1" taps the second button). Any other text is a button title.
    const bool tapped = index ? front->tapButtonAtIndex(*index) : front->tapButtonWithTitle(button);
    return done(tapped, "the alert has no button \"" + button + "\"");
}

Outcome AppCommands::wait(const std::string& seconds) {
    char* end = nullptr;
    const double value = std::strtod(seconds.c_str(), &end);
    // Accepts 0 to 600 seconds, fractions included ("1.5"). The negated test also refuses NaN.
    if (seconds.empty() || *end != '\0' || !(value >= 0 && value <= 600))
        return failed("usage: wait SECONDS (0 to 600)");
    // onWait_ is told first, then settler_ lets the time pass.
    if (onWait_)
        onWait_(value);
    settler_.pass(value);
    return Outcome{};
}

Outcome AppCommands::see(const std::string& text) {
    const bool shown = settler_.waitFor(
        [&] {
            // The last mall printout is checked before the screen. The screen check scrolls the
            // lists until the text appears in the dump.
            if (mall_.printout().find(text) != std::string::npos)
                return true;
            return ScreenDriver::scrollListsUntil([&] { return screen().find(text) != std::string::npos; });
        },
        patience_);
    return done(shown, "\"" + text + "\" is not on screen");
}

Outcome AppCommands::pay(const std::string& outcome) {
    namespace services = platform::services;
    struct Result {
        const char* word;
        const char* alipay;
        int wechat;
        const char* unionPay;
    };
    static const Result kResults[] = {
        {"success", "9000", 0, "success"}, {"cancel", "6001", -2, "cancel"}, {"fail", "4000", -1, "fail"}};
    for (const auto& r : kResults) {
        if (outcome == r.word) {
            services::AlipayService::defaultService().setOutcome(r.alipay);
            services::WechatApi::shared().setOutcome(r.wechat);
            services::UnionPayService::shared().setOutcome(r.unionPay);
            Outcome result;
            result.message = std::string("later payments: ") + r.word;
            return result;
        }
    }
    return failed("usage: pay success|cancel|fail");
}

Outcome AppCommands::share(const std::string& outcome) {
    namespace services = platform::services;
    if (outcome != "success" && outcome != "fail")
        return failed("usage: share success|fail");
    // Only the two words are accepted, and anything else is a usage error that leaves the response
    // code as it was.
    services::ShareService::shared().setResponseCode(outcome == "success" ? services::kShareResponseSuccess
                                                                          : services::kShareResponseFailed);
    Outcome result;
    result.message = "later shares: " + outcome;
    return result;
}

Outcome AppCommands::location(const std::string& answer) {
    namespace services = platform::services;
    auto& system = services::LocationSystem::shared();
    auto& map = services::MapScript::shared();
    // Only allow resets everything: services on, the prompt answered with permission while in use,
    // and no locate error. The other answers change one setting and keep the rest, so "off"
    // followed by "fail" leaves services off.
    if (answer == "allow") {
        system.setLocationServicesEnabled(true);
        system.setPromptAnswer(services::kAuthorizationStatusAuthorizedWhenInUse);
        map.setLocateError(std::nullopt);
    } else if (answer == "deny") {
        system.setPromptAnswer(services::kAuthorizationStatusDenied);
    } else if (answer == "off") {
        system.setLocationServicesEnabled(false);
    } else if (answer == "fail") {
        map.setLocateError(platform::foundation::Error{"kCLErrorDomain", 0, "no position fix"});
    } else {
        return failed("usage: location allow|deny|off|fail");
    }
    Outcome result;
    result.message = "location: " + answer;
    return result;
}

}  // namespace vomo::tools
