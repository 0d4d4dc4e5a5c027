#!/usr/bin/python3
"""Drives the operator page in headless Chromium: a refused token, a good one, the spin rate
before and after the test starts its load, and a screenshot. Talks to the test on stdout/stdin.

    ops_page_check.py URL TOKEN SCREENSHOT
"""
import os
import shutil
import sys

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

WAIT_SECONDS = 60


def say(*words):
    print(*words, flush=True)


def browser():
    options = Options()
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1280,1100"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = os.environ.get("LANTERNA_CHROMIUM") or shutil.which("chromium")
    driver = shutil.which("chromedriver")
    return webdriver.Chrome(service=Service(executable_path=driver), options=options)


def sign_in(driver, token):
    field = driver.find_element(By.ID, "token")
    field.clear()
    field.send_keys(token)
    driver.find_element(By.CSS_SELECTOR, "#login button").click()


def spin_rate(driver):
    text = driver.find_element(By.ID, "spin-rate").text
    try:
        return float(text)
    except ValueError:
        return None


def main():
    url, token, screenshot = sys.argv[1:4]
    driver = browser()
    try:
        wait = WebDriverWait(driver, WAIT_SECONDS)
        driver.get(url)
        sign_in(driver, "not-the-token")
        wait.until(lambda d: d.find_element(By.ID, "login-message").text == "The token was refused.")
        say("REFUSED")

        sign_in(driver, token)
        wait.until(lambda d: d.find_element(By.ID, "figures").is_displayed())
        wait.until(lambda d: spin_rate(d) is not None)
        say("IDLE", spin_rate(driver))

        if sys.stdin.readline().strip() != "LOAD":
            return 1
        wait.until(lambda d: (spin_rate(d) or 0) > 1)
        say("BUSY", spin_rate(driver))
        driver.save_screenshot(screenshot)
        say("SHOT")
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
