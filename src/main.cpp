/*
 * Hands the command line to the application and returns its exit code.
 */
#include "ui/application.h"

int main(int argc, char** argv) { return qvr::runApplication(argc, argv); }
