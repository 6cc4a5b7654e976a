// The user asking a console command to stop: Ctrl+C, and the ways each system ends a program.
#pragma once

#include <atomic>

namespace plataforma {

// From now on a request to stop sets `pedido` instead of ending the process, so the command can
// finish the images in progress and print its summary. On Linux: SIGINT and SIGTERM. On Windows:
// Ctrl+C, Ctrl+Break, and closing the console window, logging off or shutting down (the system
// ends the process a few seconds after those three, so the handler holds them back only until the
// program leaves main). A second Ctrl+C (SIGINT) ends the program at once, for a user who cannot
// wait. `pedido` must outlive the program's main.
void tratar_interrupcao(std::atomic<bool>& pedido);

}  // namespace plataforma
