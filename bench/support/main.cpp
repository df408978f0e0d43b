/*
 * Initialize runs first because it takes the benchmark library's own flags out of argv before
 * QApplication reads it.
 */
#include "support/surroundings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);

    const support::Surroundings surroundings;
    QApplication application(argc, argv);
    support::prepareApplication();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
