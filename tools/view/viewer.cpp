// The viewer window: the structure view fills the window above the formula control
// and a status line. Keys: PageDown / PageUp the next and previous record, Home and
// End the first and last, p (or 0) the picture, s h a n (or 1 to 4) the classic
// display modes, Ctrl+O the open dialog, q or Escape closes. Files dropped on the
// window are loaded.
#include "view/viewer.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cli.h"
#include "text_output.h"
#include "view/control_host.h"
#include "view/structure_set.h"
#include "view/structure_view.h"

namespace vormi::cli {

namespace {

/// The pointer names an atom only within this many pixels of the atom's centre; farther
/// away the status line and the pointer report say "no atom" (`atom 0 - -`).
constexpr double kNearAtomPixels = 20.0;

/// The longest mean bond of the classic look: a fifth of the window's smaller side (at
/// least the control's own 30 pixels), so a small molecule fills the window without bonds
/// as long as the window is wide. The picture sets its own.
int32_t LongestBond(int32_t Width, int32_t Height) {
  return std::max(30, std::min(Width, Height) / 5);
}

constexpr const char* kHint =
    "PageUp/PageDown: records   p: picture   s h a n: classic modes   Ctrl+O: open";

/// The key flags of a pointer message, from GDK's modifier state.
uint32_t KeyFlags(guint State) {
  uint32_t keys = 0;
  if (State & GDK_BUTTON1_MASK) keys |= 0x01;
  if (State & GDK_BUTTON3_MASK) keys |= 0x02;
  if (State & GDK_SHIFT_MASK) keys |= 0x04;
  if (State & GDK_CONTROL_MASK) keys |= 0x08;
  if (State & GDK_BUTTON2_MASK) keys |= 0x10;
  return keys;
}

int16_t PixelCoordinate(double Value) {
  return static_cast<int16_t>(std::clamp(Value, -32768.0, 32767.0));
}

/// "C2H6O"-style entries of a table's formula into the formula control.
void ShowFormula(const TCTab& Table, TMolForm& Form) {
  TFormulaRec formula{};
  Table.CalcMolecularFormula(formula);
  if (formula.FLeng < 1) {
    Form.Clear();
    return;
  }
  Form.SetNumAtoms(formula.FLeng);
  for (int32_t i = 1; i <= formula.FLeng; ++i) {
    Form.SetAtNum(i, formula.AtNum[i]);
    Form.SetAtWgt(i, formula.AtWgt[i]);
    Form.SetAtCnt(i, formula.AtCnt[i]);
  }
  Form.ShowIt();
}

template <typename Index>
std::string AtomList(const Index* Atoms, int32_t Count) {
  std::string text;
  for (int32_t i = 0; i < Count; ++i)
    text += (i > 0 ? " " : "") + std::to_string(Atoms[i]);
  return text;
}

class Viewer {
public:
  Viewer(const ViewerOptions& Options, std::vector<ShownStructure> Structures, std::ostream& Out,
         std::ostream& Err)
      : FOptions(Options), FStructures(std::move(Structures)), FSource(Options.Path), FOut(Out),
        FErr(Err), FView(nullptr), FFormula(nullptr) {
    FView.SetBounds(0, 0, Options.Width, Options.Height);
    FView.SetMaxbondleng(LongestBond(Options.Width, Options.Height));
    FView.SetClassicMode(Options.Mode);
    FView.SetOnMoveOverStruct([this](TObject*, int32_t Atom, double Dist, TShiftState, double X,
                                     double Y) { PointerReport(Atom, Dist, X, Y); });
    FFormula.SetBounds(0, 0, Options.Width, 28);
    FFormula.FitHeight();

    FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    FViewHost = std::make_unique<ControlHost>(FView);
    FFormulaHost = std::make_unique<ControlHost>(FFormula);
    FStatus = gtk_label_new(kHint);
    gtk_label_set_xalign(GTK_LABEL(FStatus), 0);
    gtk_label_set_ellipsize(GTK_LABEL(FStatus), PANGO_ELLIPSIZE_END);
    gtk_label_set_max_width_chars(GTK_LABEL(FStatus), 1); // the view sets the window's width

    GtkWidget* viewArea = FViewHost->Area();
    gtk_widget_set_hexpand(viewArea, TRUE);
    gtk_widget_set_vexpand(viewArea, TRUE);
    gtk_widget_add_events(viewArea, GDK_POINTER_MOTION_MASK);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), viewArea, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), FFormulaHost->Area(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), FStatus, FALSE, FALSE, 2);
    gtk_container_add(GTK_CONTAINER(FWindow), box);

    g_signal_connect(viewArea, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(viewArea, "size-allocate", G_CALLBACK(OnViewResized), this);
    g_signal_connect(FFormulaHost->Area(), "size-allocate", G_CALLBACK(OnFormulaResized), this);
    g_signal_connect(FWindow, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(FWindow, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_drag_dest_set(FWindow, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(FWindow);
    g_signal_connect(FWindow, "drag-data-received", G_CALLBACK(OnDrop), this);

    Show(0);
    gtk_widget_show_all(FWindow);
  }

private:
  /// Shows structure `Index` of the file, as its file draws it (y upward).
  void Show(size_t Index) {
    FIndex = std::min(Index, FStructures.size() - 1);
    const ShownStructure& shown = FStructures[FIndex];
    FView.SetSuppressPaint(true);
    FView.Structure->CopyFrom(*shown.Table);
    FView.Structure->MirrorY();
    FView.SetSuppressPaint(false); // one repaint request
    ShowFormula(*shown.Table, FFormula);
    std::string title = "vormi view: " + (shown.Label.empty() ? FSource : shown.Label);
    if (FStructures.size() > 1)
      title +=
          " (" + std::to_string(FIndex + 1) + " of " + std::to_string(FStructures.size()) + ")";
    gtk_window_set_title(GTK_WINDOW(FWindow), ValidUtf8(title).c_str());
    gtk_label_set_text(GTK_LABEL(FStatus), kHint);
  }

  /// Loads another file; on failure the status line says why and the structures stay.
  void Load(const std::string& Path) {
    try {
      std::vector<ShownStructure> loaded = LoadStructures(Path, FErr);
      FStructures = std::move(loaded);
      FSource = Path;
      Show(0);
    } catch (const std::exception& e) {
      FErr << "vormi view: " << ValidUtf8(e.what()) << "\n";
      gtk_label_set_text(GTK_LABEL(FStatus), ValidUtf8(e.what()).c_str());
    }
  }

  bool OnLabelOf(int32_t Atom) const {
    const std::vector<TRect>& boxes = FView.LabelBoxes();
    if (Atom < 1 || static_cast<size_t>(Atom) > boxes.size()) return false;
    const TRect& box = boxes[Atom - 1];
    return FPointerX >= box.Left && FPointerX < box.Right && FPointerY >= box.Top &&
           FPointerY < box.Bottom;
  }

  void PointerReport(int32_t Atom, double Dist, double X, double Y) {
    // The view always names the closest atom; one far from the pointer is not "under" it,
    // unless the pointer is on the atom's label (the hydrogens of H3N- belong to it).
    if (Atom > 0 && Dist * FView.TransForm().Scale > kNearAtomPixels && !OnLabelOf(Atom)) Atom = 0;
    TCTab& table = *FView.Structure;
    const std::string symbol = Atom > 0 ? CElemSymb(table.GetAtNum(Atom)) : "-";
    const std::string dist = Atom > 0 ? fmt::format("{:.2f}", Dist) : "-";
    if (FOptions.ReportPointer) {
      FOut << FPointerX << " " << FPointerY << " atom " << Atom << " " << symbol << " " << dist
           << "\n";
      FOut.flush();
    }
    std::string status =
        Atom > 0 ? "atom " + std::to_string(Atom) + " " + symbol + ", " + dist + " from the pointer"
                 : "no atom";
    if (Atom > 0) {
      RingType ring{};
      FView.FindRingNextToCursor(static_cast<float>(X), static_cast<float>(Y), ring);
      status += ring.RingSize > 0 ? "; ring of " + std::to_string(ring.RingSize) + ": " +
                                        AtomList(&ring.AtList[1], ring.RingSize)
                                  : "; no ring";
      AtListType chain{};
      const int32_t length =
          FView.FindChainNexttoCursor(static_cast<float>(X), static_cast<float>(Y), chain);
      status +=
          chain.AtList[1] != 0 ? "; chain: " + AtomList(&chain.AtList[1], length) : "; no chain";
    }
    gtk_label_set_text(GTK_LABEL(FStatus), status.c_str());
  }

  void SetMode(std::optional<TCGDispMode> Mode) { FView.SetClassicMode(Mode); }

  void OpenDialog() {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Open a structure", GTK_WINDOW(FWindow), GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
      gtk_widget_destroy(dialog);
      if (path != nullptr) {
        Load(path);
        g_free(path);
      }
      return;
    }
    gtk_widget_destroy(dialog);
  }

  static gboolean OnMotion(GtkWidget*, GdkEventMotion* Event, gpointer Self) {
    auto* viewer = static_cast<Viewer*>(Self);
    viewer->FPointerX = PixelCoordinate(Event->x);
    viewer->FPointerY = PixelCoordinate(Event->y);
    viewer->FView.PointerMove(KeyFlags(Event->state), viewer->FPointerX, viewer->FPointerY);
    return TRUE;
  }

  static void OnViewResized(GtkWidget*, GdkRectangle* Area, gpointer Self) {
    auto* viewer = static_cast<Viewer*>(Self);
    viewer->FView.SetMaxbondleng(LongestBond(Area->width, Area->height));
    viewer->FView.SetBounds(0, 0, Area->width, Area->height);
  }

  static void OnFormulaResized(GtkWidget*, GdkRectangle* Area, gpointer Self) {
    static_cast<Viewer*>(Self)->FFormula.SetWidth(Area->width);
  }

  static gboolean OnKey(GtkWidget*, GdkEventKey* Event, gpointer Self) {
    auto* viewer = static_cast<Viewer*>(Self);
    const bool control = (Event->state & GDK_CONTROL_MASK) != 0;
    switch (Event->keyval) {
    case GDK_KEY_Page_Down:
      if (viewer->FIndex + 1 < viewer->FStructures.size()) viewer->Show(viewer->FIndex + 1);
      return TRUE;
    case GDK_KEY_Page_Up:
      if (viewer->FIndex > 0) viewer->Show(viewer->FIndex - 1);
      return TRUE;
    case GDK_KEY_Home:
      viewer->Show(0);
      return TRUE;
    case GDK_KEY_End:
      viewer->Show(viewer->FStructures.size() - 1);
      return TRUE;
    case GDK_KEY_p:
    case GDK_KEY_0:
      viewer->SetMode(std::nullopt);
      return TRUE;
    case GDK_KEY_s:
    case GDK_KEY_1:
      viewer->SetMode(TCGDispMode::dmSkeleton);
      return TRUE;
    case GDK_KEY_h:
    case GDK_KEY_2:
      viewer->SetMode(TCGDispMode::dmHeteroOnly);
      return TRUE;
    case GDK_KEY_a:
    case GDK_KEY_3:
      viewer->SetMode(TCGDispMode::dmAllAtoms);
      return TRUE;
    case GDK_KEY_n:
    case GDK_KEY_4:
      viewer->SetMode(TCGDispMode::dmNumbers);
      return TRUE;
    case GDK_KEY_o:
      if (!control) return FALSE;
      viewer->OpenDialog();
      return TRUE;
    case GDK_KEY_q:
    case GDK_KEY_Escape:
      gtk_widget_destroy(viewer->FWindow);
      return TRUE;
    default:
      return FALSE;
    }
  }

  static void OnDrop(GtkWidget*, GdkDragContext* Context, gint, gint, GtkSelectionData* Data, guint,
                     guint Time, gpointer Self) {
    auto* viewer = static_cast<Viewer*>(Self);
    gchar** uris = gtk_selection_data_get_uris(Data);
    bool loaded = false;
    if (uris != nullptr && uris[0] != nullptr) {
      if (gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr)) {
        viewer->Load(path);
        g_free(path);
        loaded = true;
      }
    }
    g_strfreev(uris);
    gtk_drag_finish(Context, loaded, FALSE, Time);
  }

  ViewerOptions FOptions;
  std::vector<ShownStructure> FStructures;
  size_t FIndex = 0;
  std::string FSource;
  std::ostream& FOut;
  std::ostream& FErr;
  StructureView FView;
  TMolForm FFormula;
  GtkWidget* FWindow = nullptr;
  GtkWidget* FStatus = nullptr;
  std::unique_ptr<ControlHost> FViewHost;
  std::unique_ptr<ControlHost> FFormulaHost;
  int16_t FPointerX = 0;
  int16_t FPointerY = 0;
};

} // namespace

int RunViewer(const ViewerOptions& Options, std::ostream& Out, std::ostream& Err) {
  std::vector<ShownStructure> structures = LoadStructures(Options.Path, Err, Options.Format);
  if (!gtk_init_check(nullptr, nullptr)) throw DataError("cannot open a display (is DISPLAY set?)");
  Viewer viewer(Options, std::move(structures), Out, Err);
  gtk_main();
  return 0;
}

} // namespace vormi::cli
