#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace platform::ui::test {

/// The calls heard by a group of controllers, in order: "B.load", "A.willDisappear", ...
using Journal = std::vector<std::string>;

/// A screen that writes every lifecycle call it hears into a shared journal.
class Probe : public ViewController {
  public:
    Probe(std::string name, std::shared_ptr<Journal> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {}

    static std::shared_ptr<Probe> make(const std::string& name, const std::shared_ptr<Journal>& journal) {
        return std::make_shared<Probe>(name, journal);
    }

    int loads = 0;

  protected:
    void viewDidLoad() override {
        ++loads;
        note("load");
    }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

  private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }

    std::string name_;
    std::shared_ptr<Journal> journal_;
};

}  // namespace platform::ui::test
