// Every process of the tests writes in a temporary folder of its own
// (testing::TempDir()), so that tests run side by side, and two runs of the
// suites on one machine, never meet in a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

class OwnTempFolder : public testing::Environment {
public:
    void SetUp() override {
        std::string name = testing::TempDir() + "quorl-tests-XXXXXX";
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
        chmod(name.c_str(), 0755);  // the tests that run quorl as another user reach their files through it
        folder_ = name;
        setenv("TEST_TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

const testing::Environment* const ownTempFolder = testing::AddGlobalTestEnvironment(new OwnTempFolder);

}  // namespace
