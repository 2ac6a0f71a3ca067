#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/vomo/CommandExecutor.h"
#include "tools/vomo/MallCommand.h"
#include "tools/vomo/Settler.h"
#include "tools/vomo/WebPageDriver.h"

namespace vomo::tools {

/// The driver's commands on the running app, through the UI core's screen driver and the platform
/// stand-ins: every action a shopper takes on the screen, and the outcomes of payments and shares.
/// A command whose control is not there yet waits for it a little (the app may still be loading) and then
/// fails, saying what it looked for. After every action the app runs until it is quiet.
class AppCommands : public CommandExecutor {
  public:
    /// `patienceSeconds`: how long a command waits for its control to show up.
    AppCommands(Settler& settler, double patienceSeconds) : settler_(settler), patience_(patienceSeconds) {}

    /// Told how much time `wait` lets pass, before the app's clock moves: a back end on a clock of its own
    /// moves along.
    void onWait(std::function<void(double seconds)> hook) { onWait_ = std::move(hook); }

    /// Reads the last text the back end sent to a phone (`sms`); nothing when it cannot.
    void onSms(std::function<std::optional<std::string>(const std::string& mobile)> reader) {
        smsReader_ = std::move(reader);
    }

    Outcome execute(const Command& command) override;
    /// The UI core's dump of the screen, then the web page on screen.
    std::string screen() override;

    static std::string help();

  private:
    Outcome tap(const std::string& target);
    Outcome row(const Command& command);
    Outcome type(const Command& command);
    Outcome fill(const Command& command);
    Outcome submit(const Command& command);
    Outcome link(const std::string& text);
    Outcome back();
    Outcome tab(const std::string& which);
    /// Pushes the screen `identifier` of interface file `file` onto the current tab's stack: the way to a
    /// scene that no code of the app opens.
    Outcome scene(const std::string& file, const std::string& identifier);
    Outcome drag(bool pull);
    Outcome alert(const std::string& button);
    Outcome wait(const std::string& seconds);
    Outcome see(const std::string& text);
    Outcome pay(const std::string& outcome);
    Outcome share(const std::string& outcome);
    Outcome location(const std::string& answer);
    Outcome sms(const std::string& mobile);
    /// `value` with "{sms}" replaced by the code of the last text `sms` read, as the shopper types it.
    std::string withSmsCode(std::string value) const;

    /// Runs `act` on the web page on screen once it has loaded, trying again while it answers an error (the
    /// page may still be coming); the last error, or nothing once it worked.
    std::optional<std::string> onLoadedPage(const std::function<std::optional<std::string>()>& act);
    /// Settles after an action that worked, or reports `failure`.
    Outcome done(bool worked, const std::string& failure);

    Settler& settler_;
    double patience_;
    WebPageDriver web_;
    MallCommand mall_;
    std::function<void(double)> onWait_;
    std::function<std::optional<std::string>(const std::string&)> smsReader_;
    std::string smsCode_;
};

}  // namespace vomo::tools
