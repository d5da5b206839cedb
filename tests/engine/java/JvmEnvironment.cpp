#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/java/JavaBridge.h"

namespace enginetest {
namespace {

JavaVM* createdVM = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + BRIDGE_TEST_JAR;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&createdVM, reinterpret_cast<void**>(&env), &args), JNI_OK);
        engine::JavaBridge::onLoad(createdVM);
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JavaVM* testJavaVM() {
    return createdVM;
}

}  // namespace enginetest

// In the sanitizer build: the JVM keeps its own allocations (and those of the zlib it reads jars with)
// until the process ends, by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libz.so\n";
}
