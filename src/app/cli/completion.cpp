// SPDX-License-Identifier: GPL-3.0-or-later
// `tessaret-cli completion bash`: the bash completion script, written from the
// commands and options the parser knows, so that a new command completes
// without editing the script. The build installs its output.
#include "cli/commands.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace tessaret::cli {

namespace {

// What a value of an option or argument completes to, as a compgen action:
// directories for a study or example directory, numbers of a small range as
// words, nothing for other numbers and names, files otherwise.
std::string ValueCompletion(const CLI::Option& option) {
    // "TEXT:DIR", "INT:INT in [1 - 100000]": the validator's name after the value's type.
    std::string type = option.get_type_name();
    // When there is no ':', find gives npos and npos + 1 wraps to 0, so the whole name is kept.
    // For example "TEXT:DIR" becomes "DIR", and "INT:INT in [1 - 100000]" becomes "INT in [1 -
    // 100000]".
    type = type.substr(type.find(':') + 1);
    const std::string name = option.get_name(true);
    // This covers a positional named DIR, such as the example command's, as well as every --dir
    // option.
    if (type == "DIR" || name == "DIR" || name == "--dir") {
        return "compgen -d -- \"$cur\"";
    }
    // A validator named like "1..6" (as --method's is) completes to the words "1 2 3 4 5 6". A
    // text that stoi cannot read before or after the dots gives no completion.
    if (const std::size_t dots = type.find(".."); dots != std::string::npos) {
        int first = 0;
        int last = 0;
        try {
            first = std::stoi(type.substr(0, dots));
            last = std::stoi(type.substr(dots + 2));
        } catch (const std::exception&) {
            return {};
        }
        std::string words;
        // At most 20 words are listed, so "1..100" offers 1 to 20 only.
        for (int n = first; n <= last && n - first < 20; ++n) {
            words += (words.empty() ? "" : " ") + std::to_string(n);
        }
        return fmt::format("compgen -W '{}' -- \"$cur\"", words);
    }
    // rfind(x, 0) == 0 tests for a prefix. Numbers and other positionals, such as AREA, complete
    // to nothing.
    if (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0 || type.rfind("FLOAT", 0) == 0 ||
        option.get_positional()) {
        return {};
    }
    return "compgen -f -- \"$cur\"";
}

// Joins with a space by default; "|" is used to build a bash case pattern from an option's
// spellings.
std::string Join(const std::vector<std::string>& words, const char* separator = " ") {
    std::string text;
    for (const std::string& w : words) {
        text += (text.empty() ? "" : separator) + w;
    }
    return text;
}

// The option names of `app` and, in `values`, one case branch per option that
// takes a value.
std::string OptionNames(const CLI::App& app, std::string& values) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        // Positionals have no name to complete; they are handled per command in BashCompletion.
        if (!option->nonpositional()) {
            continue;
        }
        std::vector<std::string> spelled;
        for (const std::string& l : option->get_lnames()) {
            spelled.push_back("--" + l);
        }
        for (const std::string& s : option->get_snames()) {
            spelled.push_back("-" + s);
        }
        names.insert(names.end(), spelled.begin(), spelled.end());
        // Only options that take a value get a branch; flags have a maximum of 0. For --dir the
        // branch is: --dir) COMPREPLY=($(compgen -d -- "$cur")); return ;; The return keeps option
        // and command names from being offered where a value is expected.
        if (option->get_expected_max() > 0) {
            const std::string action = ValueCompletion(*option);
            values +=
                fmt::format("                {}) {}; return ;;\n", Join(spelled, "|"),
                            action.empty() ? "COMPREPLY=()" : "COMPREPLY=($(" + action + "))");
        }
    }
    return Join(names);
}

std::string BashCompletion(const CLI::App& app) {
    std::string values;
    const std::string mainOptions = OptionNames(app, values);
    std::vector<std::string> commands;
    std::string branches;
    // Commands with an empty group, such as completion itself, are left out of the listed names
    // and get no branch.
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_group().empty()) {
            continue; // hidden
        }
        commands.push_back(command->get_name());
    }
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_group().empty()) {
            continue;
        }
        std::string optionValues;
        const std::string options = OptionNames(*command, optionValues);
        std::string positional = "COMPREPLY=()";
        if (command->get_name() == "help") {
            // help's argument completes to the command names held in the script's $commands
            // variable.
            positional = "COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))";
        } else {
            // Of several positionals, the last one with a non-empty action decides the completion.
            for (const CLI::Option* option : command->get_options()) {
                if (!option->nonpositional()) {
                    const std::string action = ValueCompletion(*option);
                    if (!action.empty()) {
                        positional = "COMPREPLY=($(" + action + "))";
                    }
                }
            }
        }
        // Each command's branch first completes the value of the option in $prev. Otherwise it
        // offers the option names when the word starts with '-', or the positional completion when
        // it does not.
        branches += fmt::format("        {})\n"
                                "            case $prev in\n"
                                "{}"
                                "            esac\n"
                                "            if [[ $cur == -* ]]; then\n"
                                "                COMPREPLY=($(compgen -W '{}' -- \"$cur\"))\n"
                                "            else\n"
                                "                {}\n"
                                "            fi\n"
                                "            ;;\n",
                                command->get_name(), optionValues, options, positional);
    }
    // The script takes the first word after the program name that does not start with '-' as the
    // command. With none yet it offers the main options or the command names, and an unknown
    // command gets nothing. The doubled braces are fmt's escape for literal braces, and -o
    // filenames makes bash treat the compgen results as file names.
    return fmt::format(
        "# bash completion for {0} (written by '{0} completion bash' from its commands)\n"
        "_tessaret_cli()\n"
        "{{\n"
        "    local cur=${{COMP_WORDS[COMP_CWORD]}} prev=\n"
        "    ((COMP_CWORD > 0)) && prev=${{COMP_WORDS[COMP_CWORD - 1]}}\n"
        "    local commands='{1}'\n"
        "    local command= i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${{COMP_WORDS[i]}} in\n"
        "            -*) ;;\n"
        "            *) command=${{COMP_WORDS[i]}}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    case $command in\n"
        "        '')\n"
        "            if [[ $cur == -* ]]; then\n"
        "                COMPREPLY=($(compgen -W '{2}' -- \"$cur\"))\n"
        "            else\n"
        "                COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
        "            fi\n"
        "            ;;\n"
        "{3}"
        "        *) COMPREPLY=() ;;\n"
        "    esac\n"
        "}}\n"
        "complete -o filenames -F _tessaret_cli {0}\n",
        app.get_name(), Join(commands), mainOptions, branches);
}

} // namespace

void AddCompletionCommand(CLI::App& app) {
    // Static because the callback runs after this function returns. IsMember accepts "bash" only.
    static std::string shell;
    auto* completion = app.add_subcommand("completion", "print the bash completion script");
    // An empty group hides the command from the help, from --help-all and from the script it
    // writes.
    completion->group(""); // for the build, not for users
    completion->add_option("SHELL", shell, "bash")->required()->check(CLI::IsMember({"bash"}));
    completion->callback([&app] { fmt::print("{}", BashCompletion(app)); });
}

} // namespace tessaret::cli
