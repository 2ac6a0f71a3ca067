// Measures the renderer: one frame of the "my" centre (the app's own screen, in its tab bar), of a table
// screen of 20 rows and of the same under a bar with a light blur, each at 750×1334 pixels, and each
// frame's share of the 16 ms a 60 Hz screen allows; and what the blur adds to the table's frame.
// `bash scripts/bench` runs it from a Release build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/App/InterfaceFiles.h"
#include "bench/support/FigureTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using ui::Rect;

/// The time of one frame at 60 Hz, rounded down as the budget is usually given.
constexpr double kFrameBudgetMs = 16;

/// Twenty goods rows: a picture, a name over two lines, a price and an add button; with `blurBar`, a
/// bottom bar as the order detail's over them (white at 0.6 over a light blur, the total on it).
class GoodsRows : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    explicit GoodsRows(bool blurBar = false) : blurBar_(blurBar) {}
    std::shared_ptr<ui::TableView> table;
    ~GoodsRows() override {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    long numberOfRowsInSection(ui::TableView&, long) override { return 20; }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 100; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath path) override {
        auto cell = t.dequeueReusableCellWithIdentifier("goods");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "goods");
            auto picture = ui::ImageView::create(Rect(10, 10, 80, 80));
            picture->setImage(ui::Image::imageNamed("商品图片"));
            cell->contentView().addSubview(picture);
            auto name = ui::Label::create(Rect(100, 10, 200, 40));
            name->numberOfLines = 2;
            name->font = ui::Font::systemFontOfSize(15);
            name->tag = 1;
            cell->contentView().addSubview(name);
            auto price = ui::Label::create(Rect(100, 60, 120, 24));
            price->textColor = ui::Color::redColor();
            price->tag = 2;
            cell->contentView().addSubview(price);
            auto add = ui::Button::create(ui::Button::ButtonType::Custom, Rect(320, 55, 30, 30));
            add->setImage(ui::Image::imageNamed("add"), ui::Control::Normal);
            cell->contentView().addSubview(add);
        }
        static_cast<ui::Label*>(cell->viewWithTag(1))
            ->setText("新鲜有机蔬菜礼盒 第" + std::to_string(path.row + 1) + "号 产地直供当日送达");
        static_cast<ui::Label*>(cell->viewWithTag(2))->setText("￥" + std::to_string(10 + path.row) + ".90");
        return cell;
    }

  protected:
    void viewDidLoad() override {
        setTitle("商品列表");
        table = ui::TableView::create(view()->bounds());
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
        if (!blurBar_)
            return;
        const Rect bounds = view()->bounds();
        auto bar = ui::View::create(Rect(0, bounds.height() - 49, bounds.width(), 49));
        bar->setBackgroundColor(ui::Color::colorWithWhite(1, 0.6));
        bar->addSubview(ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light, bar->bounds()));
        auto total = ui::Label::create(Rect(15, 0, 150, 49));
        total->textColor = ui::Color::redColor();
        total->setText("¥86.50");
        bar->addSubview(total);
        view()->addSubview(bar);
    }

  private:
    bool blurBar_;
};

/// One window for the whole run; each benchmark puts its screen in it.
struct Phone {
    std::shared_ptr<ui::Window> window = ui::Window::create();
    platform::render::ScreenRenderer renderer;

    void show(std::shared_ptr<ui::ViewController> root) {
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        // Let the screen load (its request to a closed port fails at once).
        platform::foundation::MainLoop::main().runUntil([] { return false; }, 0.5);
    }
};

Phone& phone() {
    static Phone instance;
    return instance;
}

void MyCentreFrame(benchmark::State& state) {
    auto tabs = std::make_shared<ui::TabBarController>();
    auto centre = ui::Storyboard::storyboardWithName("Fourth")->instantiateInitialViewController();
    tabs->setViewControllers(
        {std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()),
         std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()),
         std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()), centre});
    tabs->setSelectedIndex(3);
    phone().show(tabs);
    for (auto _ : state) {
        const auto& picture = phone().renderer.renderScreen(2);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(MyCentreFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void TableOf20RowsFrame(benchmark::State& state) {
    phone().show(std::make_shared<ui::NavigationController>(std::make_shared<GoodsRows>()));
    for (auto _ : state) {
        const auto& picture = phone().renderer.renderScreen(2);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(TableOf20RowsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void TableOf20RowsUnderABlurBarFrame(benchmark::State& state) {
    phone().show(std::make_shared<ui::NavigationController>(std::make_shared<GoodsRows>(true)));
    for (auto _ : state) {
        const auto& picture = phone().renderer.renderScreen(2);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(TableOf20RowsUnderABlurBarFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The app's data goes to a folder of its own, and its log lines nowhere.
    const auto home = std::filesystem::temp_directory_path() / ("vomo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    setenv("VOMO_HOME", home.c_str(), 1);
    setenv("VOMO_BASE_URL", "http://127.0.0.1:1/", 1);
    setenv("VOMO_IMAGE_BASE_URL", "http://127.0.0.1:1/img/", 1);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    if (quiet != nullptr)
        platform::foundation::setLogOutput(quiet);
    vomo::InterfaceFiles::registerAll();

    std::vector<vomo::bench::Figure> figures;
    for (const char* screen : {"MyCentreFrame", "TableOf20RowsFrame", "TableOf20RowsUnderABlurBarFrame"}) {
        const std::string name = std::string(screen) + "/real_time";
        figures.push_back(
            {std::string(screen) + ", one frame at 750x1334 / a 60 Hz frame", "≤ 1",
             [name](const vomo::bench::Repetition& r) { return r.seconds(name) * 1000 / kFrameBudgetMs; }});
    }
    // What blurring the rows under a bar adds to a frame: a bounded share, whatever lies under the bar.
    figures.push_back({"a light blur bar over the 20 rows, its added time / a 60 Hz frame", "≤ 0.05",
                       [](const vomo::bench::Repetition& r) {
                           return (r.seconds("TableOf20RowsUnderABlurBarFrame/real_time") -
                                   r.seconds("TableOf20RowsFrame/real_time")) *
                                  1000 / kFrameBudgetMs;
                       }});
    const int status = vomo::bench::FigureTable::runMain(argc, argv, std::move(figures));
    platform::foundation::setLogOutput(stderr);
    if (quiet != nullptr)
        std::fclose(quiet);
    std::filesystem::remove_all(home);
    return status;
}
