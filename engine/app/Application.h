#pragma once

namespace engine {

// The game's application object: the platform calls these three as the application starts, loses
// the foreground and comes back. One instance exists per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Called once the view exists; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The library's initialisation entry, defined by the game: the desktop runner and the Android glue
// each call it once, before finish-launching, and it creates the application object.
void applicationInit();

}  // namespace engine
