// quorvane-cli: the hit calculator without a window.
#include "batch.h"
#include "hit_session.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Quorvane without a window: what one hit does, from field values."};
    bool batch = false;
    app.add_flag("--batch", batch,
                 "Read hits as JSON Lines on standard input and write one line of results "
                 "(or of an error) for each");
    CLI11_PARSE(app, argc, argv);

    if (batch) {
        return RunBatch(std::cin, std::cout);
    }
    FieldTable table;
    RunHitSession({}, table);
    std::cout << ResultObject(table).dump(2) << '\n';
    return 0;
}
