/*
 * Calls static Java methods from native code, converting arguments and results between C++ and JNI
 * types. The public call functions go through invoke, which checks the signature and then either
 * hands the call to the installed handler, when no VM is set, or resolves the method, converts the
 * arguments, calls it and clears any exception. Classes are sought through the stored application
 * loader first and through FindClass second. The VM pointer, the handler and the loader are shared
 * between threads behind an atomic or a mutex, while attachment is tracked per thread. The VM has
 * to be set before Java can be reached.
 */
#include "engine/java/JavaBridge.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/detail/JavaSignature.h"
#include "engine/java/detail/Utf16.h"

namespace engine {
namespace {

// Null means that there is no JVM; invoke uses this to choose between Java and the handler.
std::atomic<JavaVM*> javaVM{nullptr};

struct NoJvmHandlerSlot {
    std::mutex mutex;
    JavaBridge::NoJvmHandler handler;
};

// Built on first use, so a handler can be installed even while other files' static objects are
// being constructed.
NoJvmHandlerSlot& noJvmHandlerSlot() {
    static NoJvmHandlerSlot slot;
    return slot;
}

// The application's class loader (a global reference) and its loadClass method.
struct ClassLoader {
    // Guards both fields below, which are replaced together.
    std::mutex mutex;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
};

ClassLoader& classLoader() {
    static ClassLoader state;
    return state;
}

// Detaches a thread that the bridge attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that the bridge did not attach, such as Java's own, so those are not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Its destructor runs at thread exit, the last chance to detach; a thread must not end while still
// attached.
thread_local ThreadAttachment attachment;

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

JNIEnv* attachCurrentThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**.
    jint status = vm->AttachCurrentThread(&env, nullptr);
#else
    jint status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (status != JNI_OK) return nullptr;
    // Recorded only after a successful attach, so the thread's end detaches just what was attached
    // here.
    attachment.vm = vm;
    return env;
}

void installLoader(JNIEnv* env, jobject loader) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // The method ID stays valid without this reference, since java.lang.ClassLoader is a core
    // class that is not unloaded.
    env->DeleteLocalRef(loaderClass);
    auto& state = classLoader();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.loader) env->DeleteGlobalRef(state.loader);
    // A local reference would end with the current native call and is bound to its thread; the
    // global one serves later calls from other threads.
    state.loader = env->NewGlobalRef(loader);
    state.loadClass = loadClass;
}

// The loader of a class object, or of an object's class; a local reference or null.
jobject loaderOf(JNIEnv* env, jobject classOrObject) {
    jclass classClass = env->FindClass("java/lang/Class");
    bool isClass = env->IsInstanceOf(classOrObject, classClass);
    // A class object is asked directly. Calling GetObjectClass on it would give java.lang.Class,
    // whose loader is not the application's.
    jclass target = isClass ? static_cast<jclass>(classOrObject) : env->GetObjectClass(classOrObject);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(target, getClassLoader);
    // When `classOrObject` is itself the class, `target` is the caller's reference and must be
    // left alone.
    if (!isClass) env->DeleteLocalRef(target);
    env->DeleteLocalRef(classClass);
    // Class.getClassLoader may itself return null for a class of the bootstrap loader, so null
    // does not have to mean an exception.
    return clearException(env) ? nullptr : loader;
}

jobject contextClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID context = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    // No JNI call may follow a Java call before the exception check (CheckJNI says so).
    jobject loader = thread && !env->ExceptionCheck() ? env->CallObjectMethod(thread, context) : nullptr;
    // DeleteLocalRef is among the few JNI calls allowed with an exception pending, so the cleanup
    // can come before the clearing.
    env->DeleteLocalRef(thread);
    env->DeleteLocalRef(threadClass);
    return clearException(env) ? nullptr : loader;
}

jclass loadThroughAppLoader(JNIEnv* env, const char* classPath) {
    auto& state = classLoader();
    // Held through the loadClass call, so that installLoader and clearClassLoader cannot delete
    // the global reference while it is in use.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.loader) return nullptr;
    std::string dotted(classPath);
    // loadClass expects dots where FindClass expects slashes: "org/tarvik/cpp/NativeService"
    // becomes "org.tarvik.cpp.NativeService".
    for (char& c : dotted) c = c == '/' ? '.' : c;
    jstring name = JavaBridge::newString(env, dotted);
    jobject found = name ? env->CallObjectMethod(state.loader, state.loadClass, name) : nullptr;
    env->DeleteLocalRef(name);
    // A class that the loader does not know arrives as a ClassNotFoundException; the null returned
    // here makes findClass try FindClass.
    if (clearException(env)) return nullptr;
    return static_cast<jclass>(found);
}

// The default value stands for a call that was not made: `called` is false and each result is 0,
// false or empty. At most the field for the requested return type is filled.
struct CallResult {
    bool called = false;
    jint number = 0;
    bool flag = false;
    std::string text;
};

// Converts the arguments to Java values; the strings made are listed in `locals`. False when a string
// could not be made (out of memory).
bool toJavaValues(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& values,
                  std::vector<jobject>& locals) {
    for (const auto& arg : args) {
        jvalue value{};
        switch (arg.kind()) {
            case JavaArg::Kind::String:
                value.l = JavaBridge::newString(env, arg.text());
                if (!value.l) return false;
                // Listed as soon as it is made, so invoke can release the earlier strings even
                // when a later one fails.
                locals.push_back(value.l);
                break;
            case JavaArg::Kind::Int:
                value.i = arg.number();
                break;
            case JavaArg::Kind::Boolean:
                value.z = arg.flag() ? JNI_TRUE : JNI_FALSE;
                break;
        }
        values.push_back(value);
    }
    return true;
}

// Leaves an exception thrown by the method pending; invoke clears it. The JNI function has to
// match the method's return type, which is why invoke checks the signature against `returns`
// beforehand.
void callMethod(const JavaMethodInfo& info, const jvalue* values, JavaReturn returns, CallResult& result) {
    JNIEnv* env = info.env;
    switch (returns) {
        case JavaReturn::Void:
            env->CallStaticVoidMethodA(info.classID, info.methodID, values);
            break;
        case JavaReturn::Int:
            result.number = env->CallStaticIntMethodA(info.classID, info.methodID, values);
            break;
        case JavaReturn::Boolean:
            result.flag = env->CallStaticBooleanMethodA(info.classID, info.methodID, values) == JNI_TRUE;
            break;
        case JavaReturn::String: {
            jobject text = env->CallStaticObjectMethodA(info.classID, info.methodID, values);
            // After an exception the reference is not usable, and toStdString would make JNI calls
            // that are forbidden while one is pending.
            if (!env->ExceptionCheck())
                result.text = JavaBridge::toStdString(env, static_cast<jstring>(text));
            env->DeleteLocalRef(text);
            break;
        }
    }
}

// Copied out of the slot, so a handler may itself install another one.
CallResult callWithoutJvm(const char* classPath, const char* methodName, const char* signature,
                          const std::vector<JavaArg>& args, JavaReturn returns) {
    JavaBridge::NoJvmHandler handler;
    {
        auto& slot = noJvmHandlerSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        handler = slot.handler;
    }
    // Without a handler `called` stays false, so a void call answers false.
    if (!handler || !classPath || !methodName) return {};
    CallResult result;
    std::string answer = handler(JavaCall{classPath, methodName, signature, args});
    // The answer is used for string calls only: if the handler returns "7" to an int call, the
    // caller still gets 0.
    if (returns == JavaReturn::String) result.text = std::move(answer);
    result.called = true;
    return result;
}

CallResult invoke(const char* classPath, const char* methodName, const char* signature,
                  const std::vector<JavaArg>& args, JavaReturn returns) {
    // Checked before the VM is looked at, so a mismatch is reported on a desktop run without Java
    // too. With a VM, the check matters because JNI itself does not compare the jvalue array with
    // the signature.
    if (!javaSignatureFits(signature, args, returns)) {
        logError("java", "%s.%s%s does not fit the arguments or result asked for", classPath, methodName,
                 signature ? signature : "(null)");
        return {};
    }
    if (!javaVM) return callWithoutJvm(classPath, methodName, signature, args, returns);
    JavaMethodInfo info;
    if (!JavaBridge::getStaticMethodInfo(info, classPath, methodName, signature)) return {};
    JNIEnv* env = info.env;
    std::vector<jvalue> values;
    std::vector<jobject> locals;
    CallResult result;
    if (toJavaValues(env, args, values, locals)) callMethod(info, values.data(), returns, result);
    if (clearException(env)) {
        logWarning("java", "%s.%s%s threw", classPath, methodName, signature);
        // Whatever a throwing call returned is meaningless, so the result goes back to its
        // defaults.
        result = {};
    } else {
        result.called = true;
    }
    // A natively attached thread does not return to Java, which would free its local references;
    // without these deletions they would pile up with each call.
    for (jobject local : locals) env->DeleteLocalRef(local);
    env->DeleteLocalRef(info.classID);
    return result;
}

}  // namespace

// The swap leaves the old handler in the parameter, which is returned, so a caller can put it back
// later.
JavaBridge::NoJvmHandler JavaBridge::setNoJvmHandler(NoJvmHandler handler) {
    auto& slot = noJvmHandlerSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    std::swap(slot.handler, handler);
    return handler;
}

void JavaBridge::setJavaVM(JavaVM* vm) {
    javaVM = vm;
}

void JavaBridge::onLoad(JavaVM* vm) {
    // Must come first, since getEnv reads the stored VM.
    setJavaVM(vm);
    JNIEnv* env = getEnv();
    if (!env) return;
    // The loading thread runs application code, so its context loader sees the application's classes.
    if (jobject loader = contextClassLoader(env)) {
        installLoader(env, loader);
        env->DeleteLocalRef(loader);
    }
}

JavaVM* JavaBridge::getJavaVM() {
    return javaVM;
}

JNIEnv* JavaBridge::getEnv() {
    // Read once, so the pointer tested is the one used even if another thread calls setJavaVM
    // meanwhile.
    JavaVM* vm = javaVM;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for each time instead of being stored. A
    // status other than detached, such as an unsupported version, gives null.
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    return status == JNI_EDETACHED ? attachCurrentThread(vm) : nullptr;
}

bool JavaBridge::setClassLoaderFrom(jobject classOrObject) {
    JNIEnv* env = getEnv();
    if (!env || !classOrObject) return false;
    jobject loader = loaderOf(env, classOrObject);
    if (!loader) return false;
    installLoader(env, loader);
    env->DeleteLocalRef(loader);
    return true;
}

void JavaBridge::clearClassLoader() {
    auto& state = classLoader();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The environment is fetched only when there is a reference to delete, so clearing an empty
    // state does not attach the thread.
    JNIEnv* env = state.loader ? getEnv() : nullptr;
    if (env) env->DeleteGlobalRef(state.loader);
    state.loader = nullptr;
    state.loadClass = nullptr;
}

// The caller owns the local reference returned and has to delete it.
jclass JavaBridge::findClass(const char* classPath) {
    JNIEnv* env = getEnv();
    if (!env || !classPath) return nullptr;
    // JNI must not be entered with an exception pending; whoever left it did not handle it.
    if (clearException(env))
        logWarning("java", "cleared an exception left pending before finding %s", classPath);
    if (jclass found = loadThroughAppLoader(env, classPath)) return found;
    jclass found = env->FindClass(classPath);
    // FindClass reports a missing class by throwing, so the exception is cleared before null is
    // returned.
    return clearException(env) ? nullptr : found;
}

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const char* classPath, const char* methodName,
                                     const char* signature) {
    // Emptied first, so that the failure returns below leave no stale class or method in it.
    info = {};
    JNIEnv* env = getEnv();
    if (!env || !classPath || !methodName || !signature) return false;
    jclass found = findClass(classPath);
    if (!found) {
        logDebug("java", "class %s not found", classPath);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    // GetStaticMethodID throws when the method is missing. clearException stands first so that it
    // runs in either case.
    if (clearException(env) || !method) {
        logDebug("java", "no static method %s.%s%s", classPath, methodName, signature);
        env->DeleteLocalRef(found);
        return false;
    }
    info = {env, found, method};
    // The class reference passes to the caller, who deletes it as invoke does.
    return true;
}

jstring JavaBridge::newString(JNIEnv* env, const std::string& utf8) {
    // NewStringUTF expects modified UTF-8, which writes characters beyond U+FFFF differently from
    // standard UTF-8. Going through UTF-16 avoids that: U+1F600 becomes the units D83D DE00.
    std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    return clearException(env) ? nullptr : text;
}

std::string JavaBridge::toStdString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    // Copied by length, because the characters need not end in a zero and the text may contain
    // U+0000.
    std::u16string units(reinterpret_cast<const char16_t*>(chars),
                         static_cast<size_t>(env->GetStringLength(text)));
    // Each successful GetStringChars needs this release, and `chars` must not be read after it.
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(units);
}

bool JavaBridge::callStaticVoidMethod(const char* classPath, const char* methodName, const char* signature,
                                      const std::vector<JavaArg>& args) {
    return invoke(classPath, methodName, signature, args, JavaReturn::Void).called;
}

// A failed call also gives 0, so the result alone does not tell it from a method that returned 0.
int JavaBridge::callStaticIntMethod(const char* classPath, const char* methodName, const char* signature,
                                    const std::vector<JavaArg>& args) {
    return invoke(classPath, methodName, signature, args, JavaReturn::Int).number;
}

bool JavaBridge::callStaticBooleanMethod(const char* classPath, const char* methodName, const char* signature,
                                         const std::vector<JavaArg>& args) {
    return invoke(classPath, methodName, signature, args, JavaReturn::Boolean).flag;
}

std::string JavaBridge::callStaticStringMethod(const char* classPath, const char* methodName,
                                               const char* signature, const std::vector<JavaArg>& args) {
    return invoke(classPath, methodName, signature, args, JavaReturn::String).text;
}

}  // namespace engine

// Called by the JVM when it loads the library that holds the engine (System.loadLibrary).
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JavaBridge::onLoad(vm);
    // A JVM that does not support the version returned here refuses to load the library; getEnv
    // asks for the same version.
    return JNI_VERSION_1_6;
}
