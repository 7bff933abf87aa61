// The preview page as an author uses it, in the system's Chromium: opened
// from disk, a settings file dropped on it, a slider moved, a window drawn,
// the file saved. The plot, the lag in words and the saved bytes must follow.
// Where no browser can start, it says so and exits 77 (skipped).
//   node page_test.js PREVIEW.html MAROVANE_SETTINGS [SCREENSHOT.png]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const [page, settingsTool, screenshot] = process.argv.slice(2);
const browserPath = process.env.MAROVANE_CHROMIUM || "/usr/bin/chromium";
let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed++;
};

const typed =
  "[NotchValue]\r\nPowerIndex=51\r\nBrakeIndex=52\r\nDelay=400\r\nInterval=100\r\nPowrIndex=3\r\n" +
  "[FirstPanelValue]\r\nInputIndex=7\r\nOutputIndex=40\r\nDelay=500\r\nInterval=150\r\n";

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "marovane-page-"));
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: browserPath,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
  } catch (e) {
    console.log(`skipped: a browser cannot start here (${browserPath}): ${e.message.split("\n")[0]}`);
    process.exit(77);
  }
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1400, height: 1000 } });
  const tab = await context.newPage();
  const problems = [];
  tab.on("pageerror", (e) => problems.push(e.message));
  tab.on("requestfailed", (r) => problems.push("request " + r.url()));
  await tab.goto("file://" + path.resolve(page));
  await tab.waitForFunction(() => window.page !== undefined);
  const shownPaths = () => tab.$$eval("#picture path.shown", (ps) => ps.map((p) => p.getAttribute("d")));
  const words = () => tab.textContent("#words");

  // Drop the file on the page, as from a file manager.
  const transfer = await tab.evaluateHandle((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], "Marovane.ini", { type: "text/plain" }));
    return data;
  }, typed);
  await tab.dispatchEvent("#drop", "drop", { dataTransfer: transfer });
  await tab.waitForFunction(() => document.querySelector("#findings").textContent.includes("Marovane.ini"));
  check((await tab.textContent("#findings")).includes("Marovane.ini:6: error: unknown key 'PowrIndex' in [NotchValue] is ignored; did you mean PowerIndex?"),
        "the dropped file's findings are the settings check's");
  check((await tab.inputValue("#row0")) === "51" && (await tab.inputValue("#row4")) === "400",
        "the values shown are the ones the module read");
  check((await words()).includes("power notch: power handle -> slot 51: 0.4-0.5 s late, updates every 100 ms") &&
        (await words()).includes("first relay: slot 7 -> slot 40: 0.5-0.8 s late, updates every 300 ms"),
        "the lag in words, as the module's rules give it");
  const before = await shownPaths();
  check(before.length === 3, `three channels drawn (${before.length})`);

  // Move the notch Delay slider from 400 to 1000 ms, with the keyboard.
  await tab.focus("#row4r");
  for (let i = 0; i < 60; ++i) await tab.keyboard.press("ArrowRight");
  check((await tab.inputValue("#row4")) === "1000", "the number box follows the slider");
  check((await words()).includes("power notch: power handle -> slot 51: 1-1.1 s late, updates every 100 ms"),
        "the lag in words follows the slider");
  const after = await shownPaths();
  check(after[0] !== before[0] && after[1] !== before[1] && after[2] === before[2],
        "the notch plots are redrawn, the relay's stays");

  // A window: only its seconds on the time axis.
  await tab.fill("#from", "3");
  await tab.fill("#to", "6");
  const times = await tab.$$eval("#picture text.time", (ts) => ts.map((t) => parseFloat(t.textContent)));
  check(times.length > 2 && times.every((t) => t >= 3 && t <= 6), `the window holds ${times.join(" ")}`);

  // Save: the module's own layout, with the new value, read back by the tool.
  const [download] = await Promise.all([tab.waitForEvent("download"), tab.click("#save")]);
  const saved = path.join(work, download.suggestedFilename());
  await download.saveAs(saved);
  const bytes = fs.readFileSync(saved, "latin1");
  check(download.suggestedFilename() === "Marovane.ini", "saved as Marovane.ini");
  check(bytes.startsWith("[NotchValue]\r\nPowerIndex       =51\r\nPowerSaveDataNumber=6\r\n") &&
        bytes.includes("Delay            =1000\r\n"), "the saved file is in the module's layout, with the new delay");
  const dump = execFileSync(settingsTool, ["dump", saved], { encoding: "utf8" });
  check(dump.includes("NotchValue/Delay = 1000") && dump.includes("FirstPanelValue/OutputIndex = 40"),
        "the saved file reads back as the page showed it");

  // How long a slider move takes for 60 s of all four channels: the run and
  // the picture in the page, then until the browser has drawn it.
  await tab.fill("#from", "");
  await tab.fill("#to", "");
  await tab.fill("#length", "60");
  for (const [row, value] of [[12, "8"], [11, "7"]]) await tab.fill(`#row${row}`, value);
  const redraw = await tab.evaluate(async () => {
    const slider = document.getElementById("row14r");
    const handled = [], painted = [];
    for (let i = 0; i < 21; ++i) {
      // The move's own work (run, picture, words), then until the browser has
      // laid out and painted it: the first task after the next frame.
      const started = performance.now();
      slider.value = String(500 + 10 * i);
      slider.dispatchEvent(new Event("input", { bubbles: true }));
      handled.push(performance.now() - started);
      const frame = await new Promise((resolve) => requestAnimationFrame(resolve));
      await new Promise((resolve) => setTimeout(resolve, 0));
      painted.push(performance.now() - frame);
    }
    const median = (xs) => xs.sort((a, b) => a - b)[10];
    return { handled: median(handled), painted: median(painted) };
  });
  check((await shownPaths()).length === 4, "all four channels drawn for the 60 s run");
  console.log(`a slider move on a 60 s run of four channels (3,751 frames): ${redraw.handled.toFixed(1)} ms ` +
              `to run and draw, then ${redraw.painted.toFixed(1)} ms to lay out and paint (medians of 21)`);

  if (screenshot) {
    await tab.fill("#length", "20");
    await tab.fill(`#row14r`, "1000");
    await tab.dispatchEvent("#row14r", "input");
    await tab.screenshot({ path: screenshot });
  }
  check(problems.length === 0, `no script error and no request (${problems.join("; ")})`);
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log("FAILED: " + e.stack);
  process.exit(1);
});
