/*
 * Tests ClassRegistry, which makes a ViewController from a registered name and optionally sets its
 * "parameter". SetUpTestSuite registers once for the whole suite, since the registry is static.
 * CollectPage is registered under a name that differs from its C++ name and comes with a setter.
 * The subclass and PlainPage are registered without one.
 */
#include "platform/ui/ClassRegistry.h"

#include <gtest/gtest.h>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
namespace {

/// A page that declares "parameter" itself.
class CollectPage : public ViewController {
  public:
    std::string parameter;
};

/// Inherits the variable without declaring it.
class CollectPageSubclass : public CollectPage {};

/// Declares nothing.
class PlainPage : public ViewController {};

/// Never registered.
class IndexVC : public ViewController {};

class ClassRegistryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The setter is the only way setParameterForKey reaches the field; it casts to
        // CollectPage, so it must only be given CollectPage objects.
        ClassRegistry::registerClass<CollectPage>(
            "QKO2OShopCollectVC",
            [](ViewController& c, const std::string& v) { static_cast<CollectPage&>(c).parameter = v; });
        ClassRegistry::registerClass<CollectPageSubclass>("CollectPageSubclass");
        ClassRegistry::registerClass<PlainPage>("PlainPage");
    }
};

TEST_F(ClassRegistryTest, MakesAControllerFromItsClassName) {
    auto page = ClassRegistry::instantiate("QKO2OShopCollectVC");
    ASSERT_TRUE(std::dynamic_pointer_cast<CollectPage>(page));
    // className gives the registered name, not the C++ type name.
    EXPECT_EQ(page->className(), "QKO2OShopCollectVC");

    foundation::LogCapture log;
    // An unknown name gives null and writes the name to the log.
    EXPECT_EQ(ClassRegistry::instantiate("NoSuchVC"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchVC"));
}

TEST_F(ClassRegistryTest, ParameterIsSetOnlyWhenTheOwnClassDeclaresIt) {
    struct Case {
        const char* className;
        bool set;
    };
    // The subclass inherits the field, but it was registered without a setter, so nothing is set
    // and the field stays empty.
    for (const Case& c :
         {Case{"QKO2OShopCollectVC", true}, Case{"CollectPageSubclass", false}, Case{"PlainPage", false}}) {
        auto page = ClassRegistry::instantiate(c.className);
        ASSERT_TRUE(page) << c.className;
        EXPECT_EQ(ClassRegistry::setParameterForKey(*page, "1002"), c.set) << c.className;
        if (auto collect = std::dynamic_pointer_cast<CollectPage>(page)) {
            EXPECT_EQ(collect->parameter, c.set ? "1002" : "") << c.className;
        }
    }
}

TEST_F(ClassRegistryTest, AnUnregisteredClassIsNamedWithoutItsNamespace) {
    IndexVC home;
    // An unregistered class is named by its bare C++ name, and no parameter can be set on it.
    EXPECT_EQ(home.className(), "IndexVC");
    EXPECT_FALSE(ClassRegistry::setParameterForKey(home, "x"));
}

}  // namespace
}  // namespace platform::ui
