/*
 * Runs App::ReadAhead before App is constructed; Run's result becomes the exit status.
 */
#include "app/app.h"

int main(int argc, char** argv)
{
    App::ReadAhead(argc, argv);
    App app(argc, argv);
    return app.Run();
}
