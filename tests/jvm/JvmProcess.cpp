/*
 * Starts the single JVM of a test process, collects what it prints and offers plain JNI calls that
 * report problems as test failures. The JVM pointer and the output text are shared state: startJvm
 * sets the first, and the JVM's print hook appends to the second under a mutex, as messages may
 * come from any JVM thread.
 */
#include "JvmProcess.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace jvmtest {
namespace {

JavaVM* vm = nullptr;
std::mutex outputMutex;
std::string output;

jint JNICALL captureOutput(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(outputMutex);
        output += buffer;
    }
    // The text is passed on as well, so JVM messages remain visible in the test's own output.
    std::fputs(buffer, stream ? stream : stderr);
    return length;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ":") + part;
    return text;
}

}  // namespace

JavaVM* startJvm(const std::vector<std::string>& classPath, const std::vector<std::string>& extra) {
    // -Xrs makes the JVM install fewer signal handlers, leaving those signals to the test process.
    std::vector<std::string> texts = {"-Djava.class.path=" + joined(classPath), "-Xcheck:jni", "-Xrs"};
    texts.insert(texts.end(), extra.begin(), extra.end());
    std::vector<JavaVMOption> options;
    // The options point into texts, so texts must be complete before this loop and stay unchanged
    // until the JVM has been created.
    for (auto& text : texts) options.push_back({text.data(), nullptr});
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    JNIEnv* env = nullptr;
    // A failed start leaves the pointer null, which testJvm then reports too.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
    return vm;
}

JavaVM* testJvm() {
    return vm;
}

std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    return output;
}

std::string callStatic(JNIEnv* env, const char* className, const char* method, const char* signature,
                       const std::vector<std::string>& args) {
    jclass found = env->FindClass(className);
    if (!found || env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no class " << className;
        return {};
    }
    jmethodID id = env->GetStaticMethodID(found, method, signature);
    if (!id || env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->DeleteLocalRef(found);
        ADD_FAILURE() << "no method " << className << "." << method << signature;
        return {};
    }
    std::vector<jvalue> values;
    // All arguments are passed as Java strings, so the signature must take nothing else.
    for (const auto& arg : args) values.push_back(jvalue{.l = env->NewStringUTF(arg.c_str())});
    std::string answer;
    // The return type in the signature picks the call: a String result is read, anything else is
    // called as void.
    if (std::string(signature).ends_with(")Ljava/lang/String;")) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(found, id, values.data()));
        if (!env->ExceptionCheck() && text) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            answer = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
        env->DeleteLocalRef(text);
    } else {
        env->CallStaticVoidMethodA(found, id, values.data());
    }
    // ExceptionDescribe prints the exception and also clears it, so the caller can go on using
    // JNI.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << className << "." << method << " threw";
    }
    for (auto& value : values) env->DeleteLocalRef(value.l);
    env->DeleteLocalRef(found);
    return answer;
}

}  // namespace jvmtest

// In the sanitizer build: the JVM keeps its own allocations until the process ends, by design.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage.
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libz.so\n";
}
