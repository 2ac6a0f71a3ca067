// Measures what a keystroke costs in the text inputs as their text grows: one key typed at the end and the
// delete key, in a text field, a text view and a search bar holding 1 kB to 1 MB, each with a delegate, an
// observer of the text's change and (for the field) an editing-changed action, as the app's screens have.
// Prints, per input, the cost per keystroke at 1 MB over that at 1 kB (flat is 1), and what typing a whole
// megabyte into an empty field takes, key by key as the terminal driver's `type` does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/support/FigureTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace {

namespace ui = platform::ui;
using platform::foundation::NotificationCenter;

constexpr long kSizes[] = {1 << 10, 10 << 10, 100 << 10, 1 << 20};

/// A text of `bytes` bytes, mixed ASCII and Chinese as the shoppers' addresses and notes are.
std::string textOf(long bytes) {
    std::string text;
    while (static_cast<long>(text.size()) + 3 <= bytes) {
        text += text.size() % 5 == 0 ? "路" : "a";
    }
    text.append(static_cast<std::size_t>(bytes) - text.size(), 'b');
    return text;
}

struct Delegates : ui::TextFieldDelegate, ui::TextViewDelegate, ui::SearchBarDelegate {
    long changes = 0;
    bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange, const std::string&) override {
        return true;
    }
    bool shouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string&) override { return true; }
    bool shouldChangeTextInRange(ui::SearchBar&, ui::TextRange, const std::string&) override { return true; }
    void textDidChange(ui::SearchBar&, const std::string&) override { ++changes; }
};

/// Types one key and deletes it again, so that the text keeps its size over the run.
template <class Input>
void keystrokes(benchmark::State& state, Input& input) {
    for (auto _ : state) {
        input.typeText("x");
        input.deleteBackward();
    }
    state.counters["per_keystroke_ns"] =
        benchmark::Counter(2 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(input.text().size());
}

void TextFieldKeystroke(benchmark::State& state) {
    Delegates delegates;
    auto screen = ui::View::create(ui::Rect(0, 0, 320, 568));
    auto field = ui::TextField::create(ui::Rect(0, 0, 200, 30));
    screen->addSubview(field);
    field->delegate = &delegates;
    field->addTarget(nullptr, "changed", ui::Control::EditingChanged,
                     [&](ui::Control&) { ++delegates.changes; });
    auto observer = NotificationCenter::defaultCenter().addObserver(
        ui::TextField::TextDidChangeNotification, nullptr, [&](const auto&) { ++delegates.changes; });
    field->setText(textOf(state.range(0)));
    field->becomeFirstResponder();
    keystrokes(state, *field);
    field->resignFirstResponder();
    observer.remove();
}
BENCHMARK(TextFieldKeystroke)->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2], kSizes[3]}});

void TextViewKeystroke(benchmark::State& state) {
    Delegates delegates;
    auto screen = ui::View::create(ui::Rect(0, 0, 320, 568));
    auto view = ui::TextView::create(ui::Rect(0, 0, 300, 100));
    screen->addSubview(view);
    view->delegate = &delegates;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        ui::TextView::TextDidChangeNotification, nullptr, [&](const auto&) { ++delegates.changes; });
    view->setText(textOf(state.range(0)));
    view->becomeFirstResponder();
    keystrokes(state, *view);
    view->resignFirstResponder();
    observer.remove();
}
BENCHMARK(TextViewKeystroke)->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2], kSizes[3]}});

void SearchBarKeystroke(benchmark::State& state) {
    Delegates delegates;
    auto screen = ui::View::create(ui::Rect(0, 0, 320, 568));
    auto bar = ui::SearchBar::create(ui::Rect(0, 0, 320, 44));
    screen->addSubview(bar);
    bar->delegate = &delegates;
    bar->setText(textOf(state.range(0)));
    bar->becomeFirstResponder();
    keystrokes(state, *bar);
    bar->resignFirstResponder();
}
BENCHMARK(SearchBarKeystroke)->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2], kSizes[3]}});

/// A megabyte typed key by key into an empty field.
void TypeOneMegabyteIntoAField(benchmark::State& state) {
    const std::string megabyte = textOf(1 << 20);
    for (auto _ : state) {
        Delegates delegates;
        auto screen = ui::View::create(ui::Rect(0, 0, 320, 568));
        auto field = ui::TextField::create(ui::Rect(0, 0, 200, 30));
        screen->addSubview(field);
        field->delegate = &delegates;
        field->becomeFirstResponder();
        field->typeText(megabyte);
        benchmark::DoNotOptimize(field->text().size());
        field->resignFirstResponder();
    }
}
BENCHMARK(TypeOneMegabyteIntoAField)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    std::vector<vomo::bench::Figure> figures;
    for (const char* input : {"TextFieldKeystroke", "TextViewKeystroke", "SearchBarKeystroke"}) {
        const std::string name = input;
        figures.push_back(vomo::bench::FigureTable::ratio(name + ", a keystroke at 1 MB / at 1 kB",
                                                          name + "/" + std::to_string(kSizes[3]),
                                                          name + "/" + std::to_string(kSizes[0]), "≈ 1"));
    }
    figures.push_back(
        {"a megabyte typed key by key into a field, seconds", "", [](const vomo::bench::Repetition& r) {
             return r.seconds("TypeOneMegabyteIntoAField/iterations:1");
         }});
    return vomo::bench::FigureTable::runMain(argc, argv, std::move(figures));
}
