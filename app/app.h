#pragma once

#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/gdi.h"

class AppFrame;
class Game;
class GraphicsLoader;
class RemoteDebugger;

// The application: builds the main frame around the root window and takes the
// program's objects down in an order in which nothing uses what is gone.
class App : public platform::Application
{
public:
    App(int& argc, char** argv);
    ~App() override;

    // Starts decoding the atlas of the program's folder, before the toolkit starts: the
    // first paint needs it.
    static void ReadAhead(int argc, char** argv);

    void InitMainWindow() override;
    // The end of the session (logout, shutdown, a signal) closes as Exit does, without
    // the question: the exit save runs, then the program ends.
    void EvSessionEnd() override;
    void SetGraphics(GraphicsLoader* atlas) { dialogAtlas = atlas; }
    GraphicsLoader* GetGraphics() const { return dialogAtlas; }
    Game* GetGame() const { return game.get(); }
    AppFrame* GetFrame() const { return frame; }
    const std::string& GetProgramDirectory() const { return programDirectory; }
    // Where the program's folder is taken from; tests point it at a folder of their own.
    static void SetProgramDirectoryForTest(const std::string& directory);

    // Ends the program after telling of a failed memory request.
    static void OutOfMemory();

private:
    std::unique_ptr<RemoteDebugger> trace;
    std::unique_ptr<Game> game;
    GraphicsLoader* dialogAtlas = nullptr;
    AppFrame* frame = nullptr; // owned by the application as its main window
    int argumentCount;
    char** argumentList;
    std::unique_ptr<platform::Font> applicationFont;
    std::string programDirectory;
};
