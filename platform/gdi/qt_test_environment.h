#pragma once
// For test programs that paint or show widgets: a GoogleTest environment that makes the program's
// Qt application object (QGuiApplication for painting, QApplication for widgets) before the first
// test and destroys it after the last. Tests run offscreen (QT_QPA_PLATFORM=offscreen).

#include <gtest/gtest.h>
#include <memory>

namespace platform {

template <class App> class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (App::instance() == nullptr)
            m_app = std::make_unique<App>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // Qt keeps argc and argv for the application's lifetime.
    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<App> m_app;
};

// Registers the environment once per test program: `const bool kQt =
// InstallQtTestEnvironment<QApplication>();`
template <class App> bool InstallQtTestEnvironment() {
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment<App>);
    return true;
}

} // namespace platform
