#include "platform/foundation/Container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempHome.h"

namespace {

using platform::foundation::Container;

/// Sets or clears environment variables for one case and puts them back afterwards.
class EnvironmentScope {
  public:
    void set(const char* name, const char* value) {
        if (const char* old = std::getenv(name)) {
            saved_.push_back({name, old, true});
        } else {
            saved_.push_back({name, "", false});
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }

  private:
    struct Saved {
        std::string name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST(ContainerTest, RootComesFromVomoHomeThenXdgThenHome) {
    struct Case {
        const char* vomoHome;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/vh", "/xdg", "/home/u", "/tmp/vh"},
        {nullptr, "/xdg", "/home/u", "/xdg/vomo"},
        {"", "/xdg", "/home/u", "/xdg/vomo"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/vomo"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/vomo"},
    };
    for (const auto& c : cases) {
        EnvironmentScope env;
        env.set("VOMO_HOME", c.vomoHome);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(Container::home().string(), c.expected);
    }
}

TEST(ContainerTest, LayoutUnderTheRoot) {
    vomo::test::TempHome home;
    const std::string root = home.path();
    EXPECT_EQ(Container::cachesDirectory().string(), root + "/Library/Caches");
    EXPECT_EQ(Container::preferencesDirectory().string(), root + "/Library/Preferences");
    EXPECT_EQ(Container::documentsDirectory().string(), root + "/Documents");
}

}  // namespace
