// tallyfix_atspi_reader: what a screen reader reads of a running program,
// asked over the accessibility bus as Orca asks it.
//   tallyfix_atspi_reader PID              prints the program's accessible tree
//   tallyfix_atspi_reader PID NAME TEXT    sets the text of the editable
//                                          object named NAME through EditableText
// Waits up to 30 seconds for the program to show a window on the bus. Each
// object is one line: its depth, then role, name, states, interfaces, text
// (Text), value (Value) and the names of the selected children (Selection),
// separated by tabs, with tabs, newlines and backslashes escaped.
#include <atspi/atspi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rows beyond this many children of one object are not read: a list of
// thousands of entries would take the reader minutes.
constexpr int kChildrenRead = 200;

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// Takes a string libatspi hands over, which the caller frees.
std::string Taken(gchar* text) {
  std::string out = text != nullptr ? text : "";
  g_free(text);
  return out;
}

// Ends the reader on an error of the bus: the object asked is gone or the
// program does not answer.
void Check(GError* error, const char* what) {
  if (error == nullptr) return;
  std::fprintf(stderr, "atspi_reader: %s: %s\n", what, error->message);
  g_error_free(error);
  std::exit(3);
}

std::string Name(AtspiAccessible* object) {
  GError* error = nullptr;
  std::string name = Taken(atspi_accessible_get_name(object, &error));
  Check(error, "name");
  return name;
}

std::vector<std::string> Interfaces(AtspiAccessible* object) {
  std::vector<std::string> names;
  GArray* interfaces = atspi_accessible_get_interfaces(object);
  for (guint i = 0; i < interfaces->len; ++i) {
    names.emplace_back(g_array_index(interfaces, gchar*, i));
    g_free(g_array_index(interfaces, gchar*, i));
  }
  g_array_free(interfaces, TRUE);
  return names;
}

bool Has(const std::vector<std::string>& interfaces, const std::string& name) {
  for (const std::string& interface : interfaces) {
    if (interface == name) return true;
  }
  return false;
}

std::string States(AtspiAccessible* object) {
  AtspiStateSet* set = atspi_accessible_get_state_set(object);
  GArray* states = atspi_state_set_get_states(set);
  auto* type = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
  std::string out;
  for (guint i = 0; i < states->len; ++i) {
    const GEnumValue* value = g_enum_get_value(type, g_array_index(states, AtspiStateType, i));
    if (value == nullptr) continue;
    if (!out.empty()) out += ',';
    out += value->value_nick;
  }
  g_type_class_unref(type);
  g_array_free(states, TRUE);
  g_object_unref(set);
  return out;
}

std::string Text(AtspiAccessible* object) {
  AtspiText* text = atspi_accessible_get_text_iface(object);
  GError* error = nullptr;
  const gint count = atspi_text_get_character_count(text, &error);
  Check(error, "character count");
  std::string out = Taken(atspi_text_get_text(text, 0, count, &error));
  Check(error, "text");
  g_object_unref(text);
  return out;
}

std::string Value(AtspiAccessible* object) {
  AtspiValue* value = atspi_accessible_get_value_iface(object);
  GError* error = nullptr;
  const double current = atspi_value_get_current_value(value, &error);
  Check(error, "value");
  g_object_unref(value);
  char out[64];
  std::snprintf(out, sizeof out, "%.17g", current);
  return out;
}

std::string Selected(AtspiAccessible* object) {
  AtspiSelection* selection = atspi_accessible_get_selection_iface(object);
  GError* error = nullptr;
  const gint count = atspi_selection_get_n_selected_children(selection, &error);
  Check(error, "selected count");
  std::string out;
  for (gint i = 0; i < count && i < kChildrenRead; ++i) {
    AtspiAccessible* child = atspi_selection_get_selected_child(selection, i, &error);
    Check(error, "selected child");
    if (i > 0) out += '\n';
    out += Name(child);
    g_object_unref(child);
  }
  g_object_unref(selection);
  return out;
}

void Print(AtspiAccessible* object, int depth) {
  GError* error = nullptr;
  const std::string role = Taken(atspi_accessible_get_role_name(object, &error));
  Check(error, "role");
  const std::vector<std::string> interfaces = Interfaces(object);
  std::string interface_list;
  for (const std::string& interface : interfaces) {
    if (!interface_list.empty()) interface_list += ',';
    interface_list += interface;
  }
  std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", depth, Escaped(role).c_str(),
              Escaped(Name(object)).c_str(), States(object).c_str(), interface_list.c_str(),
              Has(interfaces, "Text") ? Escaped(Text(object)).c_str() : "",
              Has(interfaces, "Value") ? Value(object).c_str() : "",
              Has(interfaces, "Selection") ? Escaped(Selected(object)).c_str() : "");
  const gint count = atspi_accessible_get_child_count(object, &error);
  Check(error, "child count");
  for (gint i = 0; i < count && i < kChildrenRead; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
    Check(error, "child");
    if (child == nullptr) continue;
    Print(child, depth + 1);
    g_object_unref(child);
  }
}

// The first object below root named name that offers EditableText.
AtspiAccessible* FindEditable(AtspiAccessible* root, const std::string& name) {
  const std::vector<std::string> interfaces = Interfaces(root);
  if (Name(root) == name && Has(interfaces, "EditableText")) return g_object_ref(root);
  GError* error = nullptr;
  const gint count = atspi_accessible_get_child_count(root, &error);
  Check(error, "child count");
  for (gint i = 0; i < count && i < kChildrenRead; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, &error);
    Check(error, "child");
    if (child == nullptr) continue;
    AtspiAccessible* found = FindEditable(child, name);
    g_object_unref(child);
    if (found != nullptr) return found;
  }
  return nullptr;
}

// The program's application object once it shows a window, else null.
AtspiAccessible* Application(guint pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  GError* error = nullptr;
  const gint count = atspi_accessible_get_child_count(desktop, &error);
  AtspiAccessible* found = nullptr;
  for (gint i = 0; error == nullptr && i < count && found == nullptr; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
    if (app == nullptr) continue;
    GError* pid_error = nullptr;
    if (atspi_accessible_get_process_id(app, &pid_error) == pid &&
        atspi_accessible_get_child_count(app, &pid_error) > 0) {
      found = app;
    } else {
      g_object_unref(app);
    }
    if (pid_error != nullptr) g_error_free(pid_error);
  }
  if (error != nullptr) g_error_free(error);
  g_object_unref(desktop);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s PID [NAME TEXT]\n", argv[0]);
    return 2;
  }
  if (atspi_init() > 1) {
    std::fprintf(stderr, "atspi_reader: no accessibility bus\n");
    return 3;
  }
  const auto pid = static_cast<guint>(std::strtoul(argv[1], nullptr, 10));
  AtspiAccessible* app = nullptr;
  for (int waited = 0; app == nullptr && waited < 30000; waited += 100) {
    app = Application(pid);
    if (app == nullptr) usleep(100 * 1000);
  }
  if (app == nullptr) {
    std::fprintf(stderr, "atspi_reader: process %s shows no window on the bus\n", argv[1]);
    return 4;
  }
  if (argc == 2) {
    Print(app, 0);
  } else {
    AtspiAccessible* editable = FindEditable(app, argv[2]);
    if (editable == nullptr) {
      std::fprintf(stderr, "atspi_reader: nothing editable is named %s\n", argv[2]);
      return 5;
    }
    AtspiEditableText* text = atspi_accessible_get_editable_text_iface(editable);
    GError* error = nullptr;
    const gboolean done = atspi_editable_text_set_text_contents(text, argv[3], &error);
    Check(error, "set text");
    g_object_unref(text);
    g_object_unref(editable);
    if (!done) {
      std::fprintf(stderr, "atspi_reader: the text of %s was not set\n", argv[2]);
      return 6;
    }
  }
  g_object_unref(app);
  std::fflush(stdout);
  return 0;
}
